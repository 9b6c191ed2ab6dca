#pragma once
// stormhallow-sysop: the sysop's commands on a game folder from the shell, safe while
// callers play on other nodes. Each change is one short read-merge-write of the data
// files under the data-folder lock, and a hero in a visit is never changed behind it.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

struct SYSOPIO {
  std::istream& in;  // the answers to the confirmation questions
  std::ostream& out;
  std::ostream& err;
  bool terminal;  // standard input is a terminal: a change that asks, asks there
};

// Exit statuses: done; refused or not done (a hero in a visit, no such hero, a value out of
// range, a file that cannot be written); a command line not understood, or a game folder
// that is not playable.
constexpr int kSysopDone = 0;
constexpr int kSysopRefused = 1;
constexpr int kSysopUsage = 2;

extern const char* const SYSOPUSAGE;

// Runs one command line (without the program's name); gives the exit status.
int SYSOP(const std::vector<std::string>& ARGS, const SYSOPIO& IO);
