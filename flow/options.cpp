#include "flow/options.h"

#include <charconv>
#include <string_view>

#include "kit/ending.h"

const char* const USAGE =
    "usage: stormhallow [--charset NAME] [--random fixed|system] [--idle SECONDS]\n"
    "                   [PARAMETER-FILE]\n"
    "       stormhallow --help | --version\n"
    "Runs one caller's visit to Stormhallow in the game folder that is the current\n"
    "folder. PARAMETER-FILE is the 19-line parameter file, DOOR32.SYS or DOOR.SYS;\n"
    "without it the 19 lines are read from standard input.\n"
    "\n"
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
    } else if (auto seconds = valueOf(kIdle, argc, argv, i)) {
      options.idleSeconds = idleSecondsOf(*seconds);
    } else {
      throw FatalError("unknown option " + std::string(arg) + " (see --help)");
    }
  }
  if (i < argc) {
    options.paramFile = argv[i];
  }
  return options;
}
