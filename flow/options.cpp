#include "flow/options.h"

#include <string_view>

#include "kit/ending.h"

const char* const USAGE =
    "usage: stormhallow [--charset NAME] [PARAMETER-FILE]\n"
    "Runs one caller's visit to Stormhallow in the game folder that is the current\n"
    "folder. PARAMETER-FILE is the 19-line parameter file, DOOR32.SYS or DOOR.SYS;\n"
    "without it the 19 lines are read from standard input.\n"
    "\n"
    "  --charset NAME  how the PC characters of the screens reach the caller:\n"
    "                    cp437  as they are, for PC-character terminals\n"
    "                    utf8   as UTF-8\n"
    "                    ascii  as plain ASCII stand-ins\n"
    "                  (by default utf8 in a UTF-8 locale, cp437 otherwise)\n"
    "  --help          shows this text\n";

namespace {
Charset charsetNamed(std::string_view name) {
  std::optional<Charset> set = CHARSETNAMED(name);
  if (!set) {
    throw FatalError("unknown character set \"" + std::string(name) +
                     "\" (choose cp437, utf8 or ascii)");
  }
  return *set;
}
}  // namespace

Options READOPTIONS(int argc, char** argv) {
  constexpr std::string_view kCharsetIs = "--charset=";
  Options options;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg.starts_with(kCharsetIs)) {
      options.charset = charsetNamed(arg.substr(kCharsetIs.size()));
    } else if (arg == "--charset" && i + 1 < argc) {
      options.charset = charsetNamed(argv[++i]);
    } else if (arg == "--charset") {
      throw FatalError("--charset needs a name: cp437, utf8 or ascii");
    } else {
      throw FatalError("unknown option " + std::string(arg) + " (see --help)");
    }
  }
  if (i < argc) {
    options.paramFile = argv[i];
  }
  return options;
}
