#include "sysop/balance_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "flow/check.h"
#include "kit/clock.h"
#include "kit/cp437.h"
#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/random.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "kit/version.h"
#include "sysop/balance.h"
#include "sysop/balance_report.h"
#include "sysop/charts.h"

const char* const BALANCEUSAGE =
    "usage: stormhallow-balance FOLDER [--careers N] [--seed N] [--svg FILE] [--html FILE]\n"
    "       stormhallow-balance --help | --version\n"
    "Plays heroes with a simple bot on the data files of the game folder FOLDER (which it\n"
    "never writes in) and reports how long they take to rise and how fights end in each area\n"
    "at each level band, with a warning where the data make the game unplayable.\n"
    "  --careers N   heroes played for up to 365 days each (25 by default)\n"
    "  --seed N      the random source's seed: the same seed gives the same report\n"
    "  --svg FILE    both charts as one SVG picture\n"
    "  --html FILE   one page with both charts and both tables\n";

namespace {
namespace fs = std::filesystem;

constexpr int kDefaultCareers = 25;
constexpr int kMostCareers = 100000;

struct Usage {
  std::string message;
};

struct Request {
  std::string folder;
  int careers = kDefaultCareers;
  std::uint64_t seed = SeededRandom::kSeed;
  std::string svg;
  std::string html;
};

std::uint64_t number(const std::string& option, const std::string& text, std::uint64_t most) {
  std::uint64_t n = 0;
  bool whole = !text.empty();
  for (const char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    whole = whole && c >= '0' && c <= '9' && n <= (most - digit) / 10;
    n = whole ? n * 10 + digit : 0;
  }
  if (!whole) {
    throw Usage{option + " takes a whole number up to " + std::to_string(most) + ", not \"" +
                UTF8TEXT(text) + "\""};
  }
  return n;
}

Request parse(const std::vector<std::string>& args) {
  Request r;
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const bool takesValue =
        arg == "--careers" || arg == "--seed" || arg == "--svg" || arg == "--html";
    if (takesValue && !value) {
      if (i + 1 == args.size()) {
        throw Usage{arg + " needs a value"};
      }
      value = args[++i];
    }
    if (arg == "--careers") {
      r.careers = static_cast<int>(number(arg, *value, kMostCareers));
      if (r.careers == 0) {
        throw Usage{"--careers takes at least 1"};
      }
    } else if (arg == "--seed") {
      r.seed = number(arg, *value, UINT64_MAX);
    } else if (arg == "--svg") {
      r.svg = *value;
    } else if (arg == "--html") {
      r.html = *value;
    } else if (arg.starts_with("--")) {
      throw Usage{"unknown option \"" + UTF8TEXT(arg) + "\""};
    } else {
      plain.push_back(arg);
    }
  }
  if (plain.size() != 1) {
    throw Usage{"one game folder, please"};
  }
  r.folder = plain[0];
  return r;
}

// "careers 3 of 25, 0:07" on one line of a terminal, written over as it goes.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}
  void operator()(BALANCESTEP step, int done, int total) {
    if (!shown_) {
      return;
    }
    const auto seconds = static_cast<long>(CLOCK->secondsRunning() - start_);
    const std::string s = std::to_string(seconds % 60);
    err_ << "\r" << (step == BALANCESTEP::kCareers ? "careers " : "level bands ") << done << " of "
         << total << ", " << seconds / 60 << ":" << (s.size() < 2 ? "0" : "") << s << "   "
         << std::flush;
  }
  ~ProgressLine() {
    if (shown_) {
      err_ << "\r" << std::string(40, ' ') << "\r" << std::flush;
    }
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

 private:
  std::ostream& err_;
  bool shown_;
  double start_ = CLOCK->secondsRunning();
};

// A chart goes where it can be written, known before the long play, and never into the
// game folder, whose files the report must leave as they are (links and ".." resolved).
void checkOutput(const std::string& option, const std::string& file, const std::string& game) {
  const std::string named = option + " " + UTF8TEXT(file) + ": ";
  std::string target;
  try {
    target = SAVETARGET(file);
  } catch (const FatalError& e) {
    throw Usage{named + e.what()};
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    throw Usage{named + "is a folder; give a file"};
  }
  std::error_code error;
  const fs::path folder = fs::canonical(FOLDEROF(target), error);
  if (error) {
    throw Usage{named + "its folder " + UTF8TEXT(FOLDEROF(target)) + " cannot be reached (" +
                error.message() + ")"};
  }
  const fs::path home = fs::canonical(game, error);
  const auto [end, ignored] = std::mismatch(home.begin(), home.end(), folder.begin(), folder.end());
  if (!error && end == home.end()) {
    throw Usage{named + "is in the game folder " + UTF8TEXT(game) +
                ", which the report never writes in; give a file elsewhere"};
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw Usage{named + "cannot be written in " + UTF8TEXT(folder.string()) + " (" +
                std::strerror(errno) + ")"};
  }
}

BALANCE play(const Request& r, std::ostream& err, bool progressLine) {
  ProgressLine progress(err, progressLine);
  return PLAYBALANCE(r.folder, r.careers, r.seed,
                     [&](BALANCESTEP step, int done, int total) { progress(step, done, total); });
}
}  // namespace

int BALANCECOMMAND(const std::vector<std::string>& ARGS, std::ostream& OUT, std::ostream& ERR,
                   bool PROGRESSLINE) {
  Request r;
  try {
    for (const std::string& arg : ARGS) {
      if (arg == "--help") {
        OUT << BALANCEUSAGE;
        return 0;
      }
      if (arg == "--version") {
        OUT << VERSIONLINE("stormhallow-balance") << "\n";
        return 0;
      }
    }
    r = parse(ARGS);
  } catch (const Usage& usage) {
    ERR << "stormhallow-balance: " << usage.message << "\n";
    return 2;
  }
  std::ostringstream report;
  if (CHECKFOLDER(r.folder, report) != 0) {
    ERR << report.str();
    return 2;
  }
  try {
    for (const auto& [option, file] : {std::pair{"--svg", r.svg}, {"--html", r.html}}) {
      if (!file.empty()) {
        checkOutput(option, file, r.folder);
      }
    }
  } catch (const Usage& usage) {
    ERR << "stormhallow-balance: " << usage.message << "\n";
    return 2;
  }
  try {
    const BALANCE balance = play(r, ERR, PROGRESSLINE);
    WRITEBALANCE(balance, OUT);
    if (!r.svg.empty()) {
      SAVEFILE(r.svg, BALANCESVG(balance));
    }
    if (!r.html.empty()) {
      SAVEFILE(r.html, BALANCEHTML(balance));
    }
  } catch (const FatalError& e) {
    ERR << "stormhallow-balance: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
