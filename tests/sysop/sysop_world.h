#pragma once
// A small game folder of three heroes for the sysop's commands, and the command run on it
// in-process with what it said and its exit status.

#include <sstream>
#include <string>
#include <vector>

#include "flow/check.h"
#include "sysop/commands.h"
#include "tests/support/world.h"

inline const std::string kTess = "Tess\nTESS THE BOLD\nFor Esmor!\n1\nGrim\n";
inline const std::string kTessNumbers = "14 12 12 12 11 12 500 2 20 3 2 300  3 100 1 0 0\n";
inline const std::string kGrim = "Grim\nGrim\nNone shall pass.\n0\n";
inline const std::string kGrimNumbers = "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n";
inline const std::string kArdo =
    "Ardo\nGrim\nAlas!\n0\n12 12 12 12 12 12 10 1 15 1 1 40  3 5 0 0 0\n";
inline const std::string kRoster = "3\n" + kTess + kTessNumbers + kGrim + kGrimNumbers + kArdo;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class SysopTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    installDemo();
    writeFile("data/characte.hlw", kRoster);
    writeFile("data/record.hlw", "1\nGrim conquered Ardo\n");
  }
  // The command on FOLDER (by default this one), with `answer` typed at a terminal when
  // there is one.
  Outcome sysop(std::vector<std::string> args, bool terminal = false,
                const std::string& answer = "") {
    args.insert(args.begin(), folder);
    return sysopOn(args, terminal, answer);
  }
  static Outcome sysopOn(const std::vector<std::string>& args, bool terminal = false,
                         const std::string& answer = "") {
    std::istringstream in(answer);
    std::ostringstream out;
    std::ostringstream err;
    const int status = SYSOP(args, {in, out, err, terminal});
    return {status, out.str(), err.str()};
  }
  bool playable() {
    std::ostringstream report;
    return CHECKFOLDER(folder, report) == 0;
  }
};
