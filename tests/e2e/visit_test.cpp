// Whole visits of the real game on a copy of the demo installation.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A hero who has played before: slain by Grim since its last visit, on an old game day.
constexpr const char* kReturningRoster =
    "2\n"
    "Tess\nTess the Bold\nOnward!\n1\nGrim\n"
    "14 12 12 12 11 12 500 2 20 3 2 300  0 100 1 0 0\n"
    "Grim\nGrim\nNone shall pass.\n0\n"
    "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n";
}  // namespace

class VisitTest : public ::testing::Test {
 protected:
  void SetUp() override { game.writeParams("Tess"); }

  // A new caller, from the start to the command prompt with a battle cry on the way.
  void reachCommandPromptAsNew(PtyTerminal& term, const std::string& battleCry) {
    caller::reachBattleCry(term, game.path());
    caller::giveBattleCry(term, battleCry);
    caller::passToCommandPrompt(term);
  }

  // From the start past the credits' pause, and no further.
  void passCredits(PtyTerminal& term) {
    term.start(game.path(), {"params.txt"});
    ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  }

  GameFolder game;
};

using caller::quit;

TEST_F(VisitTest, ANewCallerMakesAHeroLooksAtTheMenuAndLeaves) {
  PtyTerminal term;
  reachCommandPromptAsNew(term, "For glory!");
  term.send("?");
  ASSERT_TRUE(term.waitFor("Re-roll the game (sysop)")) << term.screenText();
  // The menu's frame is drawn in PC box characters.
  EXPECT_EQ(term.cell(0, term.find("STORMHALLOW  ~").second - 1).ch, "\u2554");
  quit(term);
  ASSERT_EQ(term.waitExit(), 0);
  EXPECT_NE(term.find("LEAVE ESMOR? Are you sure?Yes").first, -1)
      << "the last screen stays after the end\n"
      << term.screenText();

  std::vector<std::string> roster = linesOf(game.read("data/characte.hlw"));
  ASSERT_EQ(roster.size(), 6u) << game.read("data/characte.hlw");
  EXPECT_EQ(roster[0], "1");
  EXPECT_EQ(roster[1], "Tess");
  EXPECT_EQ(roster[2], "Tess");
  EXPECT_EQ(roster[3], "For glory!");
  EXPECT_EQ(roster[4], "0");
  EXPECT_TRUE(std::regex_match(roster[5], std::regex("12 12 12 12 12 12 0 1 1[3-6] 1 1 "
                                                     "(17[5-9]|1[89][0-9]|2[0-7][0-9])  2 "
                                                     "[0-9]+ 0 0 0")))
      << roster[5];
  EXPECT_NE(game.read("text/sysop.log").find("   #*#*# Tess Played Stormhallow.\n"),
            std::string::npos);
  EXPECT_TRUE(std::regex_match(game.read("data/date.hlw"),
                               std::regex("[01][0-9]/[0-3][0-9]/[0-9][0-9]\n")));
}

TEST_F(VisitTest, AReturningCallerLearnsOfTheDefeatAndKeepsTheHero) {
  game.write("data/characte.hlw", kReturningRoster);
  PtyTerminal term;
  term.start(game.path(), {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  EXPECT_NE(term.find("A defeat was lead over you by Grim.").first, -1) << term.screenText();
  caller::passToCommandPrompt(term);
  EXPECT_NE(term.find("Tess the Bold").first, -1) << term.screenText();
  quit(term);
  ASSERT_EQ(term.waitExit(), 0);
  // The new day gave 3 visits and this one took one; the defeat mark was shown and cleared.
  EXPECT_EQ(game.read("data/characte.hlw"),
            "2\n"
            "Tess\nTess the Bold\nOnward!\n0\n"
            "14 12 12 12 11 12 500 2 20 3 2 300  2 100 1 0 0\n"
            "Grim\nGrim\nNone shall pass.\n0\n"
            "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n");
}

TEST_F(VisitTest, AHangupAtTheCommandPromptSavesTheHero) {
  PtyTerminal term;
  reachCommandPromptAsNew(term, "Farewell");
  term.signal(SIGHUP);
  ASSERT_EQ(term.waitExit(), 0);
  std::vector<std::string> roster = linesOf(game.read("data/characte.hlw"));
  ASSERT_EQ(roster.size(), 6u);
  EXPECT_EQ(roster[3], "Farewell");
}

// Ctrl-C, Ctrl-Q and Ctrl-S are keys, not signals or flow control; the terminal's delete
// key is a backspace; an arrow key is 0 and a second code (72, an H to line input); the
// line feed after a carriage return is no second Enter.
TEST_F(VisitTest, RawKeysReachTheGame) {
  PtyTerminal term;
  caller::reachBattleCry(term, game.path());
  term.send(
      "\x03\x11"
      "ab\x7f"
      "c\x1b[A\x13\r\n");
  ASSERT_TRUE(term.waitFor(">acH")) << term.screenText();
  ASSERT_TRUE(term.answer("Is this correct?", "y")) << term.screenText();
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  term.signal(SIGHUP);
  ASSERT_EQ(term.waitExit(), 0);
  std::vector<std::string> roster = linesOf(game.read("data/characte.hlw"));
  ASSERT_EQ(roster.size(), 6u) << game.read("data/characte.hlw");
  EXPECT_EQ(roster[3], "acH");
}

// The pause after the login still comes, but a gone caller's key wait ends at once.
TEST_F(VisitTest, AHangupDuringTheBattleCryEndsTheVisitAtOnceWithTheHeroSaved) {
  PtyTerminal term;
  caller::reachBattleCry(term, game.path());
  term.send("Half");
  ASSERT_TRUE(term.waitForPrompt(">Half")) << term.screenText();
  term.signal(SIGHUP);
  ASSERT_EQ(term.waitExit(), 0);
  std::vector<std::string> roster = linesOf(game.read("data/characte.hlw"));
  ASSERT_EQ(roster.size(), 6u) << game.read("data/characte.hlw");
  EXPECT_EQ(roster[1], "Tess");
  // What was typed before the line dropped is the cry.
  EXPECT_EQ(roster[3], "Half");
}

TEST_F(VisitTest, ASaveThatFailsIsReportedAndLeavesTheOldRoster) {
  game.write("data/characte.hlw", kReturningRoster);
  const std::string day = game.read("data/date.hlw");
  // Where the save writes its new roster first, something that cannot be written.
  std::filesystem::create_directory(game.path() + "/data/characte.hlw.tmp");
  PtyTerminal term;
  passCredits(term);
  EXPECT_EQ(term.waitExit(), 2);
  EXPECT_TRUE(term.modesAsBefore());
  EXPECT_NE(term.screenText().find("characte.hlw: cannot be written"), std::string::npos)
      << term.screenText();
  EXPECT_EQ(game.read("data/characte.hlw"), kReturningRoster);
  EXPECT_EQ(game.read("data/date.hlw"), day);
}

// The sysop's own test visit: no parameter file to write, started from anywhere with the
// game folder named, and nothing left but what a visit writes.
TEST(LocalVisitTest, TheSysopPlaysWithoutAParameterFileInTheFolderNamed) {
  GameFolder game;
  PtyTerminal term;
  caller::reachBattleCry(term, "/", {"--local", "Sysop", "--sysop", game.path()});
  caller::giveBattleCry(term, "Hail");
  caller::passToCommandPrompt(term);
  ASSERT_TRUE(term.answer("Command (?):", "?")) << term.screenText();
  EXPECT_TRUE(term.waitFor("SysOp's please press (@) if you wish to reroll the game!"))
      << term.screenText();
  quit(term);
  ASSERT_EQ(term.waitExit(), 0) << term.screenText();
  EXPECT_EQ(game.read("text/sysop.log"), "   #*#*# Sysop Played Stormhallow.\n");
  EXPECT_EQ(game.read("data/characte.hlw").rfind("1\nSysop\nSysop\nHail\n0\n", 0), 0u)
      << game.read("data/characte.hlw");
  std::vector<std::string> top;
  for (const auto& entry : std::filesystem::directory_iterator(game.path())) {
    top.push_back(entry.path().filename().string());
  }
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"bulletins", "data", "text"}));

  // A folder that is not there stops it before the terminal is touched.
  PtyTerminal lost;
  lost.start("/", {"--local", "Sysop", game.path() + "/nowhere"});
  EXPECT_EQ(lost.waitExit(), 2);
  EXPECT_NE(lost.screenText().find("stormhallow: " + game.path() + "/nowhere: cannot be entered"),
            std::string::npos)
      << lost.screenText();
}
