#include "publish/scores.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "kit/ending.h"
#include "kit/text.h"
#include "kit/version.h"
#include "publish/bulletins.h"

namespace {
constexpr const char* kUsage =
    "usage: stormhallow-scores FOLDER [--print ans|asc|html|json]\n"
    "       stormhallow-scores --help | --version\n"
    "Writes the score bulletins of the game folder FOLDER into its bulletins/ now\n"
    "(scores.ans, scores.asc, scores.html, scores.json), or prints one of them on\n"
    "standard output and writes nothing.\n";

int wrong(const std::string& what) {
  std::cerr << "stormhallow-scores: " << what << " (try --help)\n";
  return 2;
}
}  // namespace

int SCORESCOMMAND(const std::vector<std::string>& ARGS) {
  std::optional<std::string> folder;
  std::optional<BulletinFormat> print;
  for (std::size_t i = 0; i < ARGS.size(); ++i) {
    const std::string& arg = ARGS[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      return SHOWVERSION("stormhallow-scores");
    }
    if (arg == "--print" || arg.starts_with("--print=")) {
      const bool joined = arg != "--print";
      if (!joined && i + 1 == ARGS.size()) {
        return wrong("--print needs a format: ans, asc, html or json");
      }
      const std::string name = joined ? arg.substr(8) : ARGS[++i];
      print = BULLETINFORMATNAMED(name);
      if (!print) {
        return wrong("unknown format \"" + name + "\" (choose ans, asc, html or json)");
      }
    } else if (arg.starts_with("-") || folder) {
      return wrong((folder && !arg.starts_with("-") ? "one folder only: " : "unknown option: ") +
                   arg);
    } else {
      folder = arg;
    }
  }
  if (!folder) {
    return wrong("name the game folder");
  }
  if (::chdir(folder->c_str()) != 0) {
    std::cerr << "stormhallow-scores: " << *folder << ": cannot be entered ("
              << std::strerror(errno) << ")\n";
    return 1;
  }
  if (!print) {
    return PUBLISHBULLETINS() ? 0 : 1;
  }
  try {
    std::cout << RENDERBULLETIN(READSCOREBOARD(), *print, MADEAT()) << std::flush;
  } catch (const FatalError& e) {
    std::cerr << "stormhallow-scores: " << e.what() << '\n';
    return 1;
  }
  return std::cout ? 0 : 1;
}
