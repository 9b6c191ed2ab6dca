// What the game puts on the caller's line: each screen update in one write (on a board every
// write is a packet of its own), and a long listing that still flows as it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

class LineTest : public ::testing::Test {
 protected:
  GameFolder game;
  PtyTerminal term;
};

// The kernel counts every write call: curses' one into the pipe it draws into (more for a
// screen larger than its own buffer of about two kilobytes), and the game's one that sends
// what curses drew to the terminal. Curses left to itself writes a line at a time, and the
// start-up's escape sequences byte by byte.
TEST_F(LineTest, EachScreenUpdateReachesTheTerminalInOneWrite) {
  game.writeParams("Tess");
  game.write("data/characte.hlw", caller::kRoster);
  term.start(game.path(), {"params.txt"});
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  // Before the credits, curses' start-up sequences: written into the pipe at once.
  EXPECT_EQ(term.writeCalls(), 3);
  term.send(" ");
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  caller::passToCommandPrompt(term);
  struct Screen {
    const char* key;
    const char* prompt;  // where the game waits next
  };
  // Screens of many lines and colours, between which the game writes no file.
  constexpr Screen kScreens[] = {
      {"r", "Command (?):"}, {"s", "Command (?):"}, {"v", "[Pause]"}, {" ", "Command (?):"}};
  for (const Screen& s : kScreens) {
    const long long before = term.writeCalls();
    term.send(s.key);
    ASSERT_TRUE(term.waitForPrompt(s.prompt)) << s.key << "\n" << term.screenText();
    EXPECT_EQ(term.writeCalls() - before, 2) << "after the key " << s.key;
  }
  caller::quit(term);
  EXPECT_EQ(term.waitExit(), 0);
}

// Drawn for longer than a twentieth of a second, a listing reaches the terminal as it goes:
// the caller sees it flow, and stops it with a blank before its end.
TEST_F(LineTest, ALongListingFlowsAndTheCallerStopsIt) {
  constexpr int kItems = 100000;
  std::string news;
  for (int i = 1; i <= kItems; ++i) {
    news += "Heard in the tavern, item " + std::to_string(i) + " of the long news.\n";
  }
  game.write("text/bullet.hlw", news);
  game.writeParams("Tess");
  term.start(game.path(), {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  ASSERT_TRUE(term.waitFor("Heard in the tavern")) << term.screenText();
  term.send(" ");
  ASSERT_TRUE(term.waitForPrompt(">")) << term.screenText();
  EXPECT_EQ(term.find("item " + std::to_string(kItems) + " ").first, -1) << term.screenText();
}
