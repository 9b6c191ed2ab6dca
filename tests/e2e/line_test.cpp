// What the game puts on the caller's line: each screen update in one write (on a board every
// write is a packet of its own), and a long listing that still flows as it is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
// One call of the game as strace -ttt -T writes it down.
struct Call {
  double at = 0;    // its start, in seconds
  double took = 0;  // its length
  bool toTerminal = false;
  bool keyWait = false;  // a wait for a key without a time limit
};

std::vector<Call> callsIn(const std::string& log) {
  std::vector<Call> calls;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    Call c;
    std::istringstream fields(line);
    fields >> c.at;
    c.toTerminal = line.find(" write(1, ") != std::string::npos;
    c.keyWait =
        line.find(" ppoll(") != std::string::npos && line.find(", NULL, ") != std::string::npos;
    const std::size_t took = line.rfind('<');
    if (took != std::string::npos) {
      c.took = std::atof(line.c_str() + took + 1);
    }
    calls.push_back(c);
  }
  return calls;
}
}  // namespace

class LineTest : public ::testing::Test {
 protected:
  // Waits until the screen shows `shown` and the cursor stands after `prompt` (drawn last,
  // so the update is all there), then sends `keys`.
  void step(const std::string& shown, const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(term.waitUntil([&] {
      return term.find(shown).first != -1 && term.cursorLine().find(prompt) != std::string::npos;
    })) << shown
        << "\n"
        << term.screenText();
    term.send(keys);
  }

  GameFolder game;
  PtyTerminal term;
};

// The game's calls are written down by strace: between two waits for a key it writes to the
// terminal once, however many lines changed; curses left to itself writes a line at a time,
// and the start-up's escape sequences byte by byte. A display that takes longer than 50 ms
// to draw is also sent as it goes, at most once every 50 ms: on a slow or busy machine,
// another write each time.
TEST_F(LineTest, EachScreenUpdateReachesTheTerminalInOneWrite) {
  game.writeParams("Tess");
  game.write("data/characte.hlw", caller::kRoster);
  term.binary = "strace";
  // A sanitizer build's leak checker cannot run under a tracer.
  term.env["ASAN_OPTIONS"] = "detect_leaks=0";
  term.start(game.path(), {"-qq", "-ttt", "-T", "-e", "trace=write,ppoll", "-e", "signal=none",
                           "-o", "calls.log", STORMHALLOW_BIN, "params.txt"});
  step("Stormhallow 2.0 Credits", "[Pause]", " ");
  step("News Bulletin:", "[Pause]", " ");
  step("Weapon:", "Command (?):", "r");
  step("Hero Rankings:", "Command (?):", "v");
  step("This Is Stormhallow version 2.0", "[Pause]", " ");
  step("This Is Stormhallow version 2.0", "Command (?):", "?");
  step("Re-roll the game (sysop)", "Command (?):", "q");
  step("LEAVE ESMOR?", "LEAVE ESMOR? Are you sure?", "y");
  ASSERT_EQ(term.waitExit(), 0);

  int waits = 0;
  int writes = 0;
  double drawingSince = 0;
  for (const Call& c : callsIn(game.read("calls.log"))) {
    if (drawingSince == 0) {
      drawingSince = c.at;
    }
    writes += c.toTerminal ? 1 : 0;
    if (c.keyWait) {
      const int sentAsDrawn = static_cast<int>((c.at - drawingSince) / 0.05);
      EXPECT_LE(writes, 1 + sentAsDrawn) << "before key wait " << waits;
      EXPECT_GE(writes, 1) << "before key wait " << waits;
      ++waits;
      writes = 0;
      drawingSince = c.at + c.took;
    }
  }
  EXPECT_EQ(waits, 8);
  // At the end, the last screen, then the question whose answer shows it has been shown.
  EXPECT_EQ(writes, 2);
}

// Drawn for longer than a twentieth of a second, a listing reaches the terminal as it goes:
// the caller sees it flow, and stops it with a blank before its end. The board sets no
// LINES: the screen is as high as the terminal says, not as its description.
TEST_F(LineTest, ALongListingFlowsAndTheCallerStopsIt) {
  constexpr int kItems = 100000;
  std::string news;
  for (int i = 1; i <= kItems; ++i) {
    news += "Heard in the tavern, item " + std::to_string(i) + " of the long news.\n";
  }
  game.write("text/bullet.hlw", news);
  game.writeParams("Tess");
  term.env["LINES"] = nullptr;
  term.env["COLUMNS"] = nullptr;
  term.start(game.path(), {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  ASSERT_TRUE(term.waitFor("Heard in the tavern")) << term.screenText();
  term.send(" ");
  ASSERT_TRUE(term.waitForPrompt(">")) << term.screenText();
  EXPECT_EQ(term.find("item " + std::to_string(kItems) + " ").first, -1) << term.screenText();
  EXPECT_TRUE(term.row(PtyTerminal::kRows - 1).ends_with(">")) << term.screenText();
}
