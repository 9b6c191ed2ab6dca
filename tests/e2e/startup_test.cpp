// Start-up and every way out, in a real terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"
#include "tests/support/parameter_file.h"

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { game.writeParams("Tess"); }
  void start() { term.start(game.path(), {"params.txt"}); }
  // Start-up shows the credits and waits under them.
  void reachCredits() {
    start();
    ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  }
  GameFolder game;
  PtyTerminal term;
};

// 16 colours where the terminal has them; on an 8-colour one, the bright ones in bold.
TEST_F(StartupTest, ShowsCreditsBannerAndNewsInTheirColours) {
  for (const char* name : {"xterm-256color", "ansi"}) {
    PtyTerminal t;
    t.env["TERM"] = name;
    t.start(game.path(), {"params.txt"});
    ASSERT_TRUE(t.waitForPrompt("[Pause]")) << name << "\n" << t.screenText();
    auto title = t.find("Stormhallow 2.0 Credits");
    ASSERT_NE(title.first, -1) << name << "\n" << t.screenText();
    EXPECT_EQ(seenColour(t.cell(title.first, title.second)), 2) << name;
    t.send(" ");
    ASSERT_TRUE(t.waitFor("Welcome to Esmor!")) << name << "\n" << t.screenText();
    auto banner = t.find("-=-=STORMHALLOW=-=-");
    ASSERT_NE(banner.first, -1) << name << "\n" << t.screenText();
    EXPECT_EQ(seenColour(t.cell(banner.first, banner.second)), 12) << name;
    auto news = t.find("Welcome to Esmor!");
    ASSERT_NE(news.first, -1) << name << "\n" << t.screenText();
    EXPECT_EQ(seenColour(t.cell(news.first, news.second)), 15) << name;
    EXPECT_EQ(pcColour(t.cell(news.first, news.second).back), 1) << name << ": white on blue";
    EXPECT_TRUE(t.running()) << name;
  }
}

// A screen file cannot drive the caller's terminal: its control bytes are shown as the
// PC's pictures for them (a question mark without UTF-8), its high bytes as the PC's
// letters and lines.
TEST_F(StartupTest, ScreenFilesShowTheirBytesAsPcCharacters) {
  game.write("text/bullet.hlw", "\x1b[2J\x1b[31mX \x07 \x9a\xcd\n");
  const struct {
    const char* lang;
    const char* shown;
  } cases[] = {{"C.UTF-8", "\u2190[2J\u2190[31mX \u2022 \u00dc\u2550"}, {"C", "?[2J?[31mX ? "}};
  for (const auto& c : cases) {
    PtyTerminal t;
    t.env["LANG"] = c.lang;
    t.start(game.path(), {"params.txt"});
    ASSERT_TRUE(t.answer("[Pause]", " ")) << c.lang << "\n" << t.screenText();
    EXPECT_TRUE(t.waitFor(c.shown)) << c.lang << "\n" << t.screenText();
  }
}

// Boards set TERM to anything: the game starts, in colour, whatever it says.
TEST_F(StartupTest, StartsWhateverTermSays) {
  for (const char* name : {"ansi", "ansi-bbs", "pc3", static_cast<const char*>(nullptr)}) {
    PtyTerminal other;
    other.env["TERM"] = name;
    other.start(game.path(), {"params.txt"});
    const char* shown = name == nullptr ? "(unset)" : name;
    ASSERT_TRUE(other.waitForPrompt("[Pause]")) << shown << "\n" << other.screenText();
    auto title = other.find("Stormhallow 2.0 Credits");
    EXPECT_EQ(seenColour(other.cell(title.first, title.second)), 2) << shown;
    other.signal(SIGHUP);
    EXPECT_EQ(other.waitExit(), 0) << shown;
  }
}

// The message stays on the screen after the end, though the terminal's description
// switches to an alternate screen.
TEST_F(StartupTest, MissingParameterFileSaysSoAndEndsWithZero) {
  term.start(game.path(), {"nowhere.txt"});
  EXPECT_EQ(term.waitExit(), 0);
  EXPECT_NE(term.find("Parameter file not found.").first, -1) << term.screenText();
  EXPECT_FALSE(std::filesystem::exists(game.path() + "/text/sysop.log"));
}

TEST_F(StartupTest, HangupOrTerminateDuringAKeyWaitEndsTheVisitAtOnce) {
  for (int signum : {SIGHUP, SIGTERM}) {
    PtyTerminal other;
    other.start(game.path(), {"params.txt"});
    ASSERT_TRUE(other.waitForPrompt("[Pause]")) << other.screenText();
    other.signal(signum);
    EXPECT_EQ(other.waitExit(), 0) << strsignal(signum);
    // Before the roster is read nothing is saved.
    EXPECT_EQ(game.read("data/characte.hlw"), "0\n");
  }
}

// Boards hang up at any moment, the first milliseconds included: the visit ends at once
// (killed outright if the signal comes before the game can catch it), with the terminal
// and the roster as they were.
TEST_F(StartupTest, AHangupOrTerminateInTheFirstMillisecondsEndsTheVisit) {
  const std::string roster = game.read("data/characte.hlw");
  for (int ms = 0; ms <= 40; ++ms) {
    const int signum = ms % 2 == 0 ? SIGHUP : SIGTERM;
    PtyTerminal other;
    other.start(game.path(), {"params.txt"});
    usleep(static_cast<useconds_t>(ms) * 1000);
    other.signal(signum);
    const int status = other.waitExit();
    EXPECT_TRUE(status == 0 || status == 128 + signum)
        << strsignal(signum) << " after " << ms << " ms: status " << status;
    EXPECT_TRUE(other.modesAsBefore()) << strsignal(signum) << " after " << ms << " ms";
  }
  EXPECT_EQ(game.read("data/characte.hlw"), roster);
}

TEST_F(StartupTest, AGoneTerminalEndsTheVisit) {
  term.inputFromPipe = true;
  start();
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  term.closeInput();
  EXPECT_EQ(term.waitExit(), 0);
}

TEST_F(StartupTest, TheTerminalGetsItsModesBack) {
  reachCredits();
  EXPECT_FALSE(term.modesAsBefore()) << "the game runs the terminal raw";
  term.signal(SIGHUP);
  ASSERT_EQ(term.waitExit(), 0);
  EXPECT_TRUE(term.modesAsBefore());
}

// A real crash gives the terminal back first and still ends as the crash it is.
TEST_F(StartupTest, ACrashGivesTheTerminalBackAndStillShowsAsACrash) {
  const struct {
    const char* how;
    int signum;
  } cases[] = {{"segv", SIGSEGV}, {"bus", SIGBUS}, {"fpe", SIGFPE}};
  for (const auto& c : cases) {
    PtyTerminal door;
    door.binary = CRASHING_DOOR_BIN;
    door.start(game.path(), {c.how});
    ASSERT_TRUE(door.waitForPrompt("Ready to crash")) << c.how << "\n" << door.screenText();
    EXPECT_FALSE(door.modesAsBefore()) << c.how << ": the door runs the terminal raw";
    door.send("x");
    EXPECT_EQ(door.waitExit(), 128 + c.signum) << c.how;
    EXPECT_TRUE(door.modesAsBefore()) << c.how;
  }
}

TEST_F(StartupTest, AFatalDataErrorIsReportedAfterTheTerminalIsGivenBack) {
  game.write("data/characte.hlw", "many\n");
  reachCredits();
  term.send(" ");
  int status = term.waitExit();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);
  EXPECT_TRUE(term.modesAsBefore());
  EXPECT_NE(term.screenText().find("characte.hlw, line 1"), std::string::npos) << term.screenText();
  EXPECT_EQ(game.read("data/characte.hlw"), "many\n");
}

// Started in the wrong folder the game has no roster, and so nothing to play: it says so,
// ends with the status of a fatal error, and leaves the folder as it found it.
TEST(WrongFolderTest, AStartWithoutARosterLeavesNothingBehind) {
  char pattern[] = "/tmp/stormhallow-wrong-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  std::ofstream(folder + "/params.txt") << parameterFile({.user = "Tess"});
  PtyTerminal term;
  term.start(folder, {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  EXPECT_EQ(term.waitExit(), 2);
  EXPECT_NE(term.screenText().find("characte.hlw: cannot be opened (No such file or directory)"),
            std::string::npos)
      << term.screenText();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"params.txt"});
  std::filesystem::remove_all(folder);
}
