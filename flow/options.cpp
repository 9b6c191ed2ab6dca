#include "flow/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "kit/cp437.h"
#include "kit/ending.h"

const char* const USAGE =
    "usage: stormhallow [--charset NAME] [--random fixed|system] [--idle SECONDS]\n"
    "                   [PARAMETER-FILE]\n"
    "       stormhallow [--charset NAME] [--random fixed|system] [--idle SECONDS]\n"
    "                   --local NAME [--sysop] [FOLDER]\n"
    "       stormhallow --help | --version\n"
    "Runs one caller's visit to Stormhallow in the game folder that is the current\n"
    "folder. PARAMETER-FILE is the 19-line parameter file, DOOR32.SYS or DOOR.SYS;\n"
    "without it the 19 lines are read from standard input.\n"
    "\n"
    "  --local NAME    a visit in this terminal as the caller NAME, with no parameter\n"
    "                  file, in the game folder FOLDER (by default the current one)\n"
    "  --sysop         the local caller is the sysop\n"
    "  --charset NAME  how the PC characters of the screens reach the caller:\n"
    "                    cp437  as they are, for PC-character terminals\n"
    "                    utf8   as UTF-8\n"
    "                    ascii  as plain ASCII stand-ins\n"
    "                  (by default utf8 in a UTF-8 locale, cp437 otherwise)\n"
    "  --random NAME   where each visit's chance starts:\n"
    "                    fixed   the same seed every visit (the default)\n"
    "                    system  a seed from the system's random source, for live boards\n"
    "  --idle SECONDS  ends the visit as a hang-up does when no key comes for so long\n"
    "                  at any prompt (0, the default: never; at most 86400)\n"
    "  --help          shows this text\n"
    "  --version       shows the program's version\n";

namespace {
// An option with a value, as --NAME=VALUE or --NAME VALUE.
struct ValuedOption {
  std::string_view name;     // "--charset"
  std::string_view what;     // "character set"
  std::string_view needs;    // "a name"
  std::string_view choices;  // "cp437, utf8 or ascii"
};

constexpr ValuedOption kCharset{"--charset", "character set", "a name", "cp437, utf8 or ascii"};
constexpr ValuedOption kRandom{"--random", "random source", "a name", "fixed or system"};
constexpr ValuedOption kIdle{"--idle", "idle limit", "a number of seconds", "0 to 86400"};
constexpr int kLongestIdle = 86400;
constexpr ValuedOption kLocal{"--local", "user name", "a name", "a caller's user name"};

// A user name stands on one line of the parameter lines, as a board would write it.
std::string userName(std::string_view name) {
  const bool typeable =
      std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
  if (name.find_first_not_of(' ') == std::string_view::npos || !typeable) {
    throw FatalError("--local needs a user name of letters, digits, blanks or signs, not \"" +
                     UTF8TEXT(name) + "\"");
  }
  return std::string(name);
}

// The value of `option` when argv[i] is that option (moving i past a separate value);
// none when argv[i] is another option.
std::optional<std::string_view> valueOf(const ValuedOption& option, int argc, char** argv, int& i) {
  const std::string_view arg = argv[i];
  if (arg.starts_with(option.name) && arg.substr(option.name.size()).starts_with('=')) {
    return arg.substr(option.name.size() + 1);
  }
  if (arg != option.name) {
    return std::nullopt;
  }
  if (i + 1 >= argc) {
    throw FatalError(std::string(option.name) + " needs " + std::string(option.needs) + ": " +
                     std::string(option.choices));
  }
  return std::string_view(argv[++i]);
}

// The value as `named` found it, or the error naming it.
template <typename T>
T known(const ValuedOption& option, std::string_view value, std::optional<T> named) {
  if (!named) {
    throw FatalError("unknown " + std::string(option.what) + " \"" + std::string(value) +
                     "\" (choose " + std::string(option.choices) + ")");
  }
  return *named;
}

// The seconds of the idle limit, a whole number as typed, or the error naming it.
int idleSecondsOf(std::string_view value) {
  int seconds = -1;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seconds);
  if (error != std::errc() || stop != end || seconds < 0 || seconds > kLongestIdle) {
    throw FatalError(std::string(kIdle.what) + " \"" + std::string(value) +
                     "\" is not a whole number of seconds (" + std::string(kIdle.choices) + ")");
  }
  return seconds;
}
}  // namespace

Options READOPTIONS(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (auto name = valueOf(kCharset, argc, argv, i)) {
      options.charset = known(kCharset, *name, CHARSETNAMED(*name));
    } else if (auto start = valueOf(kRandom, argc, argv, i)) {
      options.random = known(kRandom, *start, RANDOMSTARTNAMED(*start));
    } else if (auto user = valueOf(kLocal, argc, argv, i)) {
      options.local = userName(*user);
    } else if (arg == "--sysop") {
      options.sysop = true;
    } else if (auto seconds = valueOf(kIdle, argc, argv, i)) {
      options.idleSeconds = idleSecondsOf(*seconds);
    } else {
      throw FatalError("unknown option " + std::string(arg) + " (see --help)");
    }
  }
  if (options.sysop && !options.local) {
    throw FatalError("--sysop is for a local visit: --local NAME --sysop");
  }
  if (i < argc) {
    (options.local ? options.folder : options.paramFile) = argv[i];
  }
  return options;
}
