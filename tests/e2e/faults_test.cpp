// A line that drops, a host that signals, a caller who vanishes or idles, and text from
// files that tries to steer the caller's terminal: the real game in a real terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
struct SignalCase {
  const char* where;
  const char* keys;    // after the deposit at the command prompt
  const char* prompt;  // where the game then waits
  int signum;
};

// A game that keeps going after the hang-up misses it, however loaded the machine: the
// end itself takes milliseconds.
constexpr int kDeadlineMs = 20000;
}  // namespace

class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.writeParams("Tess");
    game.write("data/characte.hlw", caller::kRoster);
  }
  // The visit is over, whole, with Tess's deposit in the roster.
  void expectSavedWithTheDeposit() {
    const std::string roster = game.read("data/characte.hlw");
    EXPECT_NE(roster.find(caller::kTessDeposited), std::string::npos) << roster;
    EXPECT_NE(roster.find("Grim\nGrim\nNone shall pass.\n"), std::string::npos) << roster;
  }
  GameFolder game;
  PtyTerminal term;
};

class SignalDuring : public FaultsTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuring, TheVisitSavesAndEndsInTime) {
  const SignalCase& c = GetParam();
  caller::reachCommandPrompt(term, game.path());
  caller::command(term, "+", "Command (?):");
  caller::command(term, c.keys, c.prompt);
  term.signal(c.signum);
  EXPECT_EQ(term.waitExit(kDeadlineMs), 0) << c.where;
  expectSavedWithTheDeposit();
  EXPECT_TRUE(term.modesAsBefore());
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfWait, SignalDuring,
                         testing::Values(SignalCase{"Pause", "v", "[Pause]", SIGHUP},
                                         SignalCase{"YesOrNo", "q", "Are you sure?", SIGHUP},
                                         SignalCase{"LineInput", "*", ">", SIGHUP},
                                         SignalCase{"Battle", "1", "(B,F,S):", SIGHUP},
                                         SignalCase{"BattleTerminated", "1", "(B,F,S):", SIGTERM},
                                         SignalCase{"Shop", "w", "(Q)uit?", SIGHUP}),
                         [](const testing::TestParamInfo<SignalCase>& c) {
                           return std::string(c.param.where);
                         });

// A display far longer than the screen: the signal stops it part way.
TEST_F(FaultsTest, AHangupDuringALongDisplaySavesAndEndsInTime) {
  std::string plug;
  for (int n = 0; n < 20000; ++n) {
    plug += "The plug of a very long advertisement, line " + std::to_string(n) + ".\n";
  }
  game.write("text/plug.hlw", plug);
  caller::reachCommandPrompt(term, game.path());
  caller::command(term, "+", "Command (?):");
  term.send("p");
  usleep(50 * 1000);
  term.signal(SIGHUP);
  EXPECT_EQ(term.waitExit(kDeadlineMs), 0);
  expectSavedWithTheDeposit();
}

// No signal at all: the input just ends, as a dropped network line does. The keys go
// down the game's input pipe.
TEST_F(FaultsTest, ACallerWhoseInputEndsInABattleIsSaved) {
  term.inputFromPipe = true;
  caller::reachCommandPrompt(term, game.path());
  caller::command(term, "+", "Command (?):");
  caller::command(term, "1", "(B,F,S):");
  term.closeInput();
  EXPECT_EQ(term.waitExit(kDeadlineMs), 0);
  expectSavedWithTheDeposit();
}

// Killed outright at the first prompt of a new game day, the visit leaves the day's reset
// saved: every hero has its visits back and no defeat mark.
TEST_F(FaultsTest, TheFirstVisitOfADayKilledAtItsFirstPromptLeavesTheResetSaved) {
  game.write("data/characte.hlw",
             "2\nTess\nTess\nOnward!\n0\n"
             "14 12 12 12 11 12 500 2 20 3 2 300  0 100 1 0 0\n"
             "Grim\nGrim\nNone shall pass.\n1\nTess\n"
             "12 12 12 12 12 12 90 1 15 1 1 210  -1 57 2 1 0\n");
  game.write("data/date.hlw", "01/01/20\n");
  caller::reachCommandPrompt(term, game.path());
  term.signal(SIGKILL);
  EXPECT_EQ(term.waitExit(), 128 + SIGKILL);
  EXPECT_EQ(game.read("data/characte.hlw"), caller::kRoster);
  EXPECT_NE(game.read("data/date.hlw"), "01/01/20\n");
}

TEST_F(FaultsTest, ACallerWhoNeverTypesHoldsTheVisitButNoProcessor) {
  caller::reachCommandPrompt(term, game.path());
  const pid_t pid = caller::gameIn(game.path());
  ASSERT_GT(pid, 0);
  // A tenth of a second over a second of waiting is generous for a process that sleeps.
  EXPECT_LE(caller::ticksOverASecond(pid), sysconf(_SC_CLK_TCK) / 10);
  EXPECT_TRUE(term.running());
  term.signal(SIGHUP);
  EXPECT_EQ(term.waitExit(), 0);
}

// With the sysop's idle limit a caller who types nothing is let go: the visit ends as at a
// hang-up, says why in the sysop log, and gives the terminal back. However slow the
// machine, the first prompt comes and the limit runs out there.
TEST_F(FaultsTest, AnIdleLimitLetsASilentCallerGo) {
  term.start(game.path(), {"--idle", "1", "params.txt"});
  EXPECT_TRUE(term.waitFor("[Pause]")) << term.screenText();
  EXPECT_EQ(term.waitExit(60 * 1000), 0);
  EXPECT_EQ(game.read("text/sysop.log"),
            "   No key from Tess for 1 second: the visit ends as on a hang-up.\n");
  EXPECT_EQ(game.read("data/characte.hlw"), caller::kRoster);
  EXPECT_TRUE(term.modesAsBefore());
}

// Escape sequences written into the files by hand reach the terminal as visible
// characters: no colour changes, no cleared screen, no cursor sent elsewhere.
TEST_F(FaultsTest, EscapeSequencesFromFilesShowAsPlaceholders) {
  game.write("data/characte.hlw",
             "2\nTess\nTess\nOnward!\n0\n"
             "14 12 12 12 11 12 500 2 20 3 2 300  3 100 1 0 0\n"
             "Grim\n\x1b[41mGRIM\x1b[2J\nNone shall pass.\n0\n"
             "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n");
  game.write("text/bullet.hlw",
             "\x1b[44mNEWS\x1b[1;70H\x1b[5m\x1b"
             "c\n");
  caller::reachCommandPrompt(term, game.path());
  caller::command(term, "r", "Command (?):");
  const auto [x, y] = term.find("GRIM");
  EXPECT_EQ(term.find("\u2190[41mGRIM\u2190[2J").first, x - 5) << term.screenText();
  EXPECT_NE(term.cell(x, y).back, 1);
  EXPECT_NE(term.cell(x, y).back, 4);
  // The news, shown again by its command.
  caller::command(term, "e", "Do you wish to enter a News Bulletin?");
  const auto [nx, ny] = term.find("NEWS");
  ASSERT_GE(ny, 0) << term.screenText();
  EXPECT_EQ(term.row(ny), "\u2190[44mNEWS\u2190[1;70H\u2190[5m\u2190c");
  EXPECT_NE(term.cell(nx, ny).back, 4);
  term.send("n");
  term.signal(SIGHUP);
  EXPECT_EQ(term.waitExit(), 0);
}
