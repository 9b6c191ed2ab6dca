// The installation checker on a small game folder, broken one fault at a time.
#include "flow/check.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/board_user.h"
#include "tests/support/world.h"

namespace {
// The board's user and group as the checker names them.
std::string ownerName() {
  // Falls back to the numeric id when the user database has no entry for it, so the expected
  // report is built the same way on hosts with or without a named board user.
  const passwd* user = ::getpwuid(kBoardUid);
  return user != nullptr ? user->pw_name : std::to_string(kBoardUid);
}
std::string ownerGroup() {
  const group* g = ::getgrgid(kBoardGid);
  return g != nullptr ? g->gr_name : std::to_string(kBoardGid);
}

// Repeats `line` n times, each copy ending in a newline; a two-line argument gives two-line
// records, so lines(2, "Stick\n1 2") is "Stick\n1 2\nStick\n1 2\n", and n of 0 gives an empty
// string.
std::string lines(int n, const std::string& line) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += line + "\n";
  }
  return text;
}

const std::string kHero =
    "Anna\nAnnie\nFor Esmor!\n0\n12 12 12 12 12 12 0 1 15 1 1 203  2 57 0 0 0\n";
// A monster record of two lines, the name and nine numbers; the fourth number is the armour, which
// the checker requires to be above 0.
const std::string kMonster = "Grey Field Rat\n16 1.3 0.2 1.0 10 12 10 50 6\n";

class CheckTest : public WorldTest {
 protected:
  // A playable game folder of the smallest files.
  void writeGame() {
    // The smallest files the checker accepts with no finding; each case in the table below breaks
    // exactly one of them.
    writeFile("data/characte.hlw", "1\n" + kHero);
    writeFile("data/weapons.hlw", lines(25, "Stick\n1 2"));
    writeFile("data/armor.hlw", lines(25, "Tunic"));
    writeFile("data/prices.hlw", lines(25, "20"));
    writeFile("data/experience.hlw", lines(28, "150"));
    writeFile("data/date.hlw", "12/10/26\n");
    writeFile("data/record.hlw", "1\nAnna beat Brom.\n");
    for (int area = 1; area <= 5; ++area) {
      writeFile("data/junkm" + std::to_string(area) + ".hlw", "1\n" + kMonster);
    }
    // The string is split after "\x03" because a hex escape would otherwise also take the digit 1
    // and become a different character.
    for (const char* name : {"menu", "docs", "plug", "guards", "bullet"}) {
      writeFile(std::string("text/") + name + ".hlw",
                "\x03"
                "1Hello\n");
    }
  }
  // The status is 0 for a playable folder and 1 when any error was found; the full report, summary
  // line included, is handed back through `report`.
  static int check(const std::string& game, std::string& report) {
    std::ostringstream out;
    const int status = CHECKFOLDER(game, out);
    report = out.str();
    return status;
  }
};

TEST_F(CheckTest, ASoundFolderIsPlayable) {
  writeGame();
  std::string report;
  EXPECT_EQ(check(".", report), 0);
  EXPECT_EQ(report, ".: playable (0 errors, 0 warnings)\n");
}

TEST_F(CheckTest, ReportsEachFaultWithItsFileLineAndWhatWasExpected) {
  // Forty characters whose first 30 are all N, so a cut at 30 leaves a name of only N's and drops
  // the digits.
  const std::string name40 = std::string(30, 'N') + "0123456789";
  struct Case {
    const char* fault;
    const char* file;  // "": remove the file
    std::string contents;
    int status;
    std::string report;
  } cases[] = {
      {"a missing data file", "data/weapons.hlw", "", 1,
       "error: ./data/weapons.hlw: cannot be opened (No such file or directory)\n"},
      {"a roster that ends early", "data/characte.hlw", "2\n" + kHero, 1,
       "error: ./data/characte.hlw, line 7: the file ends where the user name of hero 2 was "
       "expected\n"},
      {"a roster with more heroes than its count", "data/characte.hlw", "1\n" + kHero + kHero, 1,
       "error: ./data/characte.hlw, line 7: expected the end of the file after the heroes line 1 "
       "counts (1): the rest would be lost at the next save\n"},
      {"a roster above 30 heroes", "data/characte.hlw", "31\n" + kHero, 1,
       "error: ./data/characte.hlw, line 1: expected the number of heroes (from 0 to 30), found "
       "31\n"},
      {"a number that is not a number", "data/prices.hlw", "20\n120\nten\n", 1,
       "error: ./data/prices.hlw, line 3: expected the price of item 3 (a number), found "
       "\"ten\"\n"},
      {"a hero's name cut at 30", "data/characte.hlw",
       "1\n" + name40 + "\nAnnie\n\n0\n12 12 12 12 12 12 0 1 15 1 1 203  2 57 0 0 0\n", 0,
       "warning: ./data/characte.hlw, line 2: a name is cut at 30 characters to \"" +
           std::string(30, 'N') + "\"\n"},
      {"a weapon's name cut at 30", "data/weapons.hlw",
       name40 + "\n1 2\n" + lines(24, "Stick\n1 2"), 0,
       "warning: ./data/weapons.hlw, line 1: a name is cut at 30 characters to \"" +
           std::string(30, 'N') + "\"\n"},
      {"a day file that is not a date", "data/date.hlw", "2026-12-10\n", 0,
       "warning: ./data/date.hlw, line 1: expected the last game day as MM/DD/YY, found "
       "\"2026-12-10\": the next visit takes it for an old day\n"},
      {"fight records beyond their count", "data/record.hlw",
       "1\nAnna beat Brom.\nBrom beat Cara.\n", 0,
       "warning: ./data/record.hlw, line 3: expected the end of the file after the fight records "
       "read (1; line 1 counts them, 30 at most): the rest are not shown\n"},
      {"fewer fight records than their count", "data/record.hlw", "2\nAnna beat Brom.\n", 1,
       "error: ./data/record.hlw, line 3: the file ends where fight record 2 was expected\n"},
      {"a monster that would divide by zero", "data/junkm2.hlw",
       "1\nGrey Field Rat\n16 1.3 0.2 0 10 12 10 50 6\n", 1,
       "error: ./data/junkm2.hlw, line 3: monster record 1: the armour number must be above 0, "
       "found 0\n"},
      {"more monsters than their count", "data/junkm3.hlw", "1\n" + kMonster + kMonster, 0,
       "warning: ./data/junkm3.hlw, line 4: expected the end of the file after the monsters line "
       "1 counts (1): the rest are never met\n"},
      {"fewer monsters than their count", "data/junkm4.hlw", "2\n" + kMonster, 1,
       "error: ./data/junkm4.hlw, line 4: the file ends where the name of monster record 2 was "
       "expected\n"},
      {"a monster's name cut at 30", "data/junkm5.hlw", "1\n" + name40 + "\n1 1 1 1 1 1 1 1 1\n", 0,
       "warning: ./data/junkm5.hlw, line 2: a name is cut at 30 characters to \"" +
           std::string(30, 'N') + "\"\n"},
      {"a missing screen", "text/plug.hlw", "", 0,
       "warning: ./text/plug.hlw: missing: the game shows \"File not found.\" in its place\n"},
      {"a screen line past 240 characters", "text/docs.hlw", "Hi\n" + std::string(241, '-') + "\n",
       0,
       "warning: ./text/docs.hlw, line 2: expected at most 240 characters: the rest is not "
       "shown\n"},
  };
  // Each case starts again from writeGame, which rewrites every file and so also restores one
  // removed by the case before; the faults never pile up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    writeGame();
    // An empty `contents` means removing the file, so this table cannot describe a file that
    // exists but is empty.
    if (c.contents.empty()) {
      std::filesystem::remove(c.file);
    } else {
      writeFile(c.file, c.contents);
    }
    std::string report;
    EXPECT_EQ(check(".", report), c.status);
    // Each case yields exactly one finding, so its status alone decides the summary: 0 means one
    // warning and anything else one error.
    const char* verdict = c.status == 0 ? ".: playable (0 errors, 1 warning)\n"
                                        : ".: not playable (1 error, 0 warnings)\n";
    EXPECT_EQ(report, c.report + verdict);
  }
}

// An error anywhere makes the folder unplayable, and warnings still appear beside it; the findings
// are listed in the order the checker reaches the files: the armour, then the day, then the
// screens.
TEST_F(CheckTest, ReportsEveryProblemAtOnce) {
  writeGame();
  std::filesystem::remove("data/armor.hlw");
  writeFile("data/date.hlw", "yesterday\n");
  std::filesystem::remove("text/menu.hlw");
  std::string report;
  EXPECT_EQ(check(".", report), 1);
  EXPECT_EQ(report,
            "error: ./data/armor.hlw: cannot be opened (No such file or directory)\n"
            "warning: ./data/date.hlw, line 1: expected the last game day as MM/DD/YY, found "
            "\"yesterday\": the next visit takes it for an old day\n"
            "warning: ./text/menu.hlw: missing: the game shows \"File not found.\" in its place\n"
            ".: not playable (1 error, 2 warnings)\n");
}

// Saves replace the file a symbolic link leads to; a hard link they would split.
TEST_F(CheckTest, SharedFilesAHardLinkIsWarnedASymbolicLinkFollowed) {
  // The hard link raises the roster's link count to 2, which is warned; the relocated fight
  // records behind a symbolic link are followed without a word.
  writeGame();
  std::filesystem::create_directory("shared");
  std::filesystem::create_hard_link("data/characte.hlw", "shared/characte.hlw");
  std::filesystem::rename("data/record.hlw", "shared/record.hlw");
  std::filesystem::create_symlink("../shared/record.hlw", "data/record.hlw");
  // A symbolic link's target is resolved from the link's own folder, so data/characte.bak points
  // at itself, and the attempt to write through it fails with the loop error in the expected
  // report.
  std::filesystem::create_symlink("characte.bak", "data/characte.bak");
  std::string report;
  EXPECT_EQ(check(".", report), 1);
  EXPECT_EQ(report,
            "warning: ./data/characte.hlw: has 2 hard links: a save replaces it and the other "
            "names keep the old file; share it with a symbolic link instead\n"
            "error: ./data/characte.bak: cannot be written (Too many levels of symbolic links)\n"
            ".: not playable (1 error, 1 warning)\n");
}

// With both folders gone there is one error for data and one warning for text, and nothing is said
// about the single files inside them.
TEST_F(CheckTest, AMissingDataFolderIsAnErrorAMissingTextFolderAWarning) {
  writeGame();
  std::filesystem::remove_all("data");
  std::filesystem::remove_all("text");
  std::string report;
  EXPECT_EQ(check(".", report), 1);
  EXPECT_EQ(report,
            "error: ./data: missing: it holds the roster, the tables, the monsters and the game "
            "day\n"
            "warning: ./text: missing: every screen would show \"File not found.\"\n"
            ".: not playable (1 error, 1 warning)\n");
  // `report` is overwritten by this second call; a path that does not exist is reported as not a
  // folder, and the summary names the path as it was given.
  EXPECT_EQ(check("nowhere", report), 1);
  EXPECT_EQ(report, "error: nowhere: not a folder\nnowhere: not playable (1 error, 0 warnings)\n");
}
// Root checks a board's folder: what root's own commands once made there, the board's
// user cannot write, and the checker names it with the command that mends it.
TEST_F(CheckTest, WhatTheFoldersOwnerCannotUseIsReportedWithItsMend) {
  // Handing files to another owner and to root with chown needs root privileges, so without them
  // the test is skipped rather than failed.
  if (!RUNNINGASROOT()) {
    GTEST_SKIP() << "giving files away needs root";
  }
  writeGame();
  writeFile("data/visits.lck", "");
  writeFile("bulletins/scores.ans", "");
  writeFile("text/sysop.log", "");
  GIVETOBOARD(folder);
  // Made by root, as a command run by root used to make them.
  for (const auto& [path, mode] :
       {std::pair{"data/visits.lck", 0644}, {"bulletins", 0755}, {"bulletins/scores.ans", 0600}}) {
    ::chown(path, 0, 0);
    ::chmod(path, static_cast<mode_t>(mode));
  }
  // The owner's own, but not for the owner to write.
  ::chmod("text/sysop.log", 0444);
  const std::string nobody = ownerName();
  std::string report;
  EXPECT_EQ(check(".", report), 1);
  // Findings are grouped by top-level folder. Files owned by root get a chown mend and a file the
  // owner holds but cannot write gets a chmod mend; "1 more in it" counts scores.ans beyond the
  // bulletins folder itself, and bulletins gives only a warning while data and text give errors.
  EXPECT_EQ(report,
            "error: ./data: " + nobody + ", who owns the game folder, cannot write " +
                "./data/visits.lck (root's, mode 0644); mend with: chown -R " + nobody + ":" +
                ownerGroup() + " ./data\n" + "error: ./text: " + nobody +
                ", who owns the game folder, cannot write " + "./text/sysop.log (" + nobody +
                "'s, mode 0444); mend with: chmod -R u+rwX " + "./text\n" +
                "warning: ./bulletins: " + nobody + ", who owns the game folder, cannot write " +
                "it (root's, mode 0755) and 1 more in it; mend with: chown -R " + nobody + ":" +
                ownerGroup() + " ./bulletins\n" + ".: not playable (2 errors, 1 warning)\n");
  // Mended as the lines say, the board's user plays again.
  GIVETOBOARD(folder);
  ::chmod("text/sysop.log", 0644);
  // After the mends the report must come back clean, which shows that the mends named above are
  // enough.
  EXPECT_EQ(check(".", report), 0);
  EXPECT_EQ(report, ".: playable (0 errors, 0 warnings)\n");
}

// Only the status and the error stream are compared; what goes to `out`, such as the help text, is
// left unchecked.
TEST_F(CheckTest, TheCommandLineTakesOneFolderAndNoUnknownOption) {
  writeGame();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{}, 0, ""},
      {{"."}, 0, ""},
      {{"--bogus"}, 2, "stormhallow-check: unknown option \"--bogus\" (see --help)\n"},
      {{"-x"}, 2, "stormhallow-check: unknown option \"-x\" (see --help)\n"},
      {{".", "data"}, 2, "stormhallow-check: one folder only (see --help)\n"},
      {{"--help"}, 0, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    // Running with no arguments and with "." both succeed, so the folder defaults to the one the
    // other tests check; a second folder or any unknown option gives status 2.
    EXPECT_EQ(CHECKCOMMAND(c.args, out, err), c.status) << ::testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << ::testing::PrintToString(c.args);
  }
}

// A league.ini with faults is told, and the folder still plays, without its league.
TEST_F(CheckTest, ALeagueFileWithFaultsIsWarned) {
  writeGame();
  // The file names a league but its board is not a number, so the warnings come from the league
  // file while the status stays 0.
  writeFile("league.ini", "league = Storm League\nboard = x\n");
  std::string report;
  EXPECT_EQ(check(".", report), 0);
  const std::string file = "./league.ini";
  const std::string cure = "; the game plays in no league until it is mended\n";
  // Only the first warning is compared whole, plus the start of the second up to the first ":
  // expected a line name"; the full count of seven is checked separately through the summary.
  EXPECT_EQ(report.substr(0, report.find(": expected a line name")),
            "warning: " + file + ", line 2: expected a board number from 1 to 65535, found \"x\"" +
                cure + "warning: " + file);
  EXPECT_NE(report.find(".: playable (0 errors, 7 warnings)\n"), std::string::npos) << report;
}

// A misspelt mailer's folder stops the league's exchange, and a broken league state hides
// the other boards: both are told, with where, and the checker changes nothing.
TEST_F(CheckTest, AMissingMailersFolderAndABrokenLeagueStateAreWarned) {
  writeGame();
  std::filesystem::create_directory("inbound");
  // The inbound folder is created and the outbound one is not, so exactly one mailer folder is
  // reported; the key is 64 characters long.
  writeFile("league.ini",
            "league = Storm League\nboard = 2\nname = Rusty Anchor\n"
            "address = 1:1/2\ncoordinator = 1:1/1\ncoordinator key = " +
                std::string(64, 'a') + "\noutbound = outbx\ninbound = inbound\n");
  const std::string broken = "stormhallow-league-state 1\ndigest x\n";
  writeFile("league/state.txt", broken);
  std::string report;
  EXPECT_EQ(check(".", report), 0);
  EXPECT_EQ(
      report,
      "warning: ./league.ini, line 7: expected the mailer's outbound folder, found no "
      "./outbx (No such file or directory); stormhallow-league exchanges nothing until it "
      "is mended\n"
      "warning: ./league/state.txt, line 2: expected \"digest\" and a number; the league "
      "shows no other board: a visit or the next packet imported sets it aside, and the league "
      "is rebuilt from the packets that come next\n"
      ".: playable (0 errors, 2 warnings)\n");
  // The checker must not create the missing outbound folder or set aside the broken state file, so
  // both are checked as they were left.
  EXPECT_FALSE(exists("outbx"));
  EXPECT_EQ(readFile("league/state.txt"), broken);
}
}  // namespace

// The guide's example of a report is what the checker prints for the faults it shows, in
// the order the checker prints them.
TEST_F(CheckTest, TheGuidesExampleIsTheCheckersReport) {
  std::ifstream in(GUIDE);
  std::stringstream text;
  text << in.rdbuf();
  const std::string guide = text.str();
  // The guide's example is the first fenced block after this heading; the +4 skips the "```" fence
  // and its newline.
  const std::size_t section = guide.find("## 3. Check a game folder");
  ASSERT_NE(section, std::string::npos);
  const std::size_t start = guide.find("```\n", section) + 4;
  std::string example = guide.substr(start, guide.find("```\n", start) - start);
  const std::string shownFolder = "/srv/bbs/doors/stormhallow";
  // The guide shows a sample installation path, which is replaced by this test's folder so that
  // the report can be compared line for line.
  for (std::size_t at = 0; (at = example.find(shownFolder, at)) != std::string::npos;) {
    example.replace(at, shownFolder.size(), folder);
  }

  installDemo();
  // Rewrites the file with line `number`, counting from 1, replaced by `by`; every line written
  // ends in a newline, and a number past the last line leaves the text unchanged.
  const auto replaceLine = [this](const std::string& path, int number, const std::string& by) {
    std::istringstream lines(readFile(path));
    std::string edited;
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
      edited += (n == number ? by : line) + "\n";
    }
    writeFile(path, edited);
  };
  replaceLine("data/prices.hlw", 3, "ten");
  // At 35 characters this name is longer than the 30 at which the checker cuts, so it produces a
  // warning next to the price error.
  replaceLine("data/weapons.hlw", 7, "The Exceedingly Long Sword of Kings");
  std::string report;
  // One error, the price that is not a number, makes the status 1; the report must match the
  // guide's block exactly, summary line included.
  EXPECT_EQ(check(folder, report), 1);
  EXPECT_EQ(report, example);
}
