/*
 * Exercises the terminal layer through a ScreenModel that records a transcript, a grid of cells
 * with colours, bells, key waits and a queue of typed keys, with screen and clock supplied by the
 * WorldTest fixture. The output tests check colour selection, the 240-character cut, hang-up
 * suppression and clearing. The key tests check single-key, yes/no and pause prompts, with HANGUP
 * set before or during a wait. The line-input tests check editing keys, time-outs and the idle
 * limit, and the last group checks type-ahead and the signal handlers. HANGUP and the key queue
 * carry over between cases, so table-driven tests reset HANGUP or drain leftover keys before the
 * next case.
 */
#include "kit/crt.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "kit/door.h"
#include "tests/support/world.h"

namespace {
// Raw key codes passed to screen.press; in the time-out test Ctrl-A is the key that restarts the
// input clock.
constexpr unsigned char kCtrlA = 1;
constexpr unsigned char kEnter = 13;

// Builds lines of an exact length, such as those around the 240-character cut.
std::string repeat(char c, std::size_t n) {
  return std::string(n, c);
}
}  // namespace

class CrtTest : public WorldTest {};

// Output.

TEST_F(CrtTest, AnsicSetsThePairOfEachCodeAndIgnoresOthers) {
  // Each case presets 13 on 5 first, so a code that selects nothing shows up as those colours
  // remaining. Here -1, 12 and 300 leave them, while 65536 + 4 gives the same pair as 4, so the
  // high part of the int plays no part in the lookup.
  struct Case {
    int code;
    int fore;
    int back;
  } cases[] = {{0, 7, 0},   {1, 7, 0},   {2, 9, 0},    {3, 11, 0},        {4, 14, 0}, {5, 5, 0},
               {6, 15, 1},  {7, 2, 0},   {8, 12, 0},   {9, 9, 0},         {10, 1, 0}, {11, 15, 0},
               {-1, 13, 5}, {12, 13, 5}, {300, 13, 5}, {65536 + 4, 14, 0}};
  for (const Case& c : cases) {
    screen.TEXTCOLOR(13);
    screen.TEXTBACKGROUND(5);
    ANSIC(c.code);
    EXPECT_EQ(screen.fore(), c.fore) << "ANSIC(" << c.code << ")";
    EXPECT_EQ(screen.back(), c.back) << "ANSIC(" << c.code << ")";
  }
}

TEST_F(CrtTest, PrintCutsTextAndLineEndTogetherAt240) {
  // Text and its CR LF share a 240-character limit. 238 characters leave room for both, 239 keep
  // only the CR, and 240 or more drop the line end and cut the text to 240.
  struct Case {
    std::size_t length;
    std::string ending;
  } cases[] = {{0, "\r\n"}, {238, "\r\n"}, {239, "\r"}, {240, ""}, {300, ""}};
  for (const Case& c : cases) {
    // Cleared on each pass so every case sees only its own output.
    screen.clearTranscript();
    PRINT(repeat('x', c.length));
    EXPECT_EQ(screen.transcript(), repeat('x', std::min<std::size_t>(c.length, 240)) + c.ending)
        << "length " << c.length;
  }
}

TEST_F(CrtTest, LineFeedResetsTheColoursAfterTheCarriageReturn) {
  ANSIC(4);
  PROMPT("ab\r\ncd");
  // Cell (1,0) holds b, still in the colour from ANSIC(4), while c on the next row is back to the
  // plain pair.
  EXPECT_EQ(screen.cell(1, 0).fore, 14);
  EXPECT_EQ(screen.cell(0, 1).ch, 'c');
  EXPECT_EQ(screen.cell(0, 1).fore, 7);
  // The reset comes between the carriage return and the line feed.
  EXPECT_EQ(screen.transcript(), "ab\r\ncd");
}

TEST_F(CrtTest, BellSoundsAndShowsNothing) {
  PROMPT("a\ab");
  EXPECT_EQ(screen.bells(), 1);
  // The BEL is counted by the model but takes no cell, so row 0 reads ab.
  EXPECT_EQ(screen.row(0), "ab");
}

TEST_F(CrtTest, NothingIsWrittenOnceTheCallerIsGone) {
  // With HANGUP non-zero, none of the three output calls writes text, line ends or bells.
  HANGUP = 1;
  PRINT("lost");
  PRT("lost");
  NL();
  EXPECT_EQ(screen.transcript(), "");
  EXPECT_EQ(screen.bells(), 0);
}

TEST_F(CrtTest, PrtIsYellowThenGreyAndYnqLeavesGreen) {
  PRT("a");
  PROMPT("b");
  YNQ("c");
  PROMPT("d");
  // Cells 0 to 3 hold a, b, c and d. PRT's colour covers its own text only, while the colour YNQ
  // leaves behind carries into the next PROMPT.
  EXPECT_EQ(screen.cell(0, 0).fore, 14);
  EXPECT_EQ(screen.cell(1, 0).fore, 7);
  EXPECT_EQ(screen.cell(2, 0).fore, 2);
  EXPECT_EQ(screen.cell(3, 0).fore, 2);
}

TEST_F(CrtTest, ClsClearsInTheCurrentBackgroundAndHomesTheCursor) {
  PROMPT("hello\r\nworld");
  // A background is set first so the test can see that CLS fills the screen with it; the
  // mid-screen cell checked below takes background 1.
  ANSIC(6);
  CLS();
  EXPECT_EQ(screen.screenText(), repeat('\n', 25));
  EXPECT_EQ(screen.cell(40, 12).back, 1);
  EXPECT_EQ(screen.cursorX(), 0);
  EXPECT_EQ(screen.cursorY(), 0);
}

// Keys.

TEST_F(CrtTest, GetkeyDefersTheScreenUpdate) {
  // The model starts in immediate mode, so the check below shows that reading a key switches it
  // off.
  screen.NDONOW(true);
  screen.type("k");
  unsigned char c = 0;
  GETKEY(c);
  EXPECT_EQ(c, 'k');
  EXPECT_FALSE(screen.immediate());
}

TEST_F(CrtTest, YnAnswersYesOnlyToY) {
  // keys is the whole typed queue, shown the echo, and left the keys still unread. Keys such as x,
  // q and 1 are skipped until y, n or Enter arrives, and Enter counts as no. In nY the answer
  // comes from n and Y stays queued.
  struct Case {
    const char* keys;
    bool answer;
    const char* shown;
    std::size_t left;
  } cases[] = {{"y", true, "Yes\r\n", 0},    {"Y", true, "Yes\r\n", 0},
               {"n", false, "No\r\n", 0},    {"\r", false, "No\r\n", 0},
               {"xq1y", true, "Yes\r\n", 0}, {"nY", false, "No\r\n", 1}};
  for (const Case& c : cases) {
    screen.clearTranscript();
    screen.type(c.keys);
    EXPECT_EQ(YN(), c.answer) << c.keys;
    EXPECT_EQ(screen.transcript(), c.shown) << c.keys;
    EXPECT_EQ(screen.keysLeft(), c.left) << c.keys;
    // Drain the rest so the next case starts with an empty queue.
    while (screen.keysLeft() > 0) {
      unsigned char ignored = 0;
      GETKEY(ignored);
    }
  }
}

TEST_F(CrtTest, YnAnswerIsLightCyan) {
  screen.type("y");
  YN();
  EXPECT_EQ(screen.cell(0, 0).fore, 11);
}

TEST_F(CrtTest, YnAfterHangupSaysNoWithoutWaiting) {
  HANGUP = 1;
  screen.type("y");
  // With HANGUP already set the answer is false without a single key wait, and the typed y is
  // never read.
  EXPECT_FALSE(YN());
  EXPECT_EQ(screen.keyWaits(), 0);
  EXPECT_EQ(screen.transcript(), "");
}

TEST_F(CrtTest, YnHangupDuringTheWaitSaysNoAndShowsNothing) {
  screen.type("x");
  screen.hangupHere();
  // A hang-up during the wait gives false and no No echo, unlike an ordinary no.
  EXPECT_FALSE(YN());
  EXPECT_EQ(screen.transcript(), "");
}

TEST_F(CrtTest, OnekIgnoresOtherKeysAndEchoesUpperCase) {
  screen.type("q5y");
  unsigned char c = 0;
  // q and 5 are not in the allowed set and are used up silently. The lower-case y matches and is
  // echoed as Y with a line end.
  ONEK(c, "YN");
  EXPECT_EQ(c, 'Y');
  EXPECT_EQ(screen.transcript(), "Y\r\n");
  EXPECT_EQ(screen.keysLeft(), 0u);
}

TEST_F(CrtTest, OnekGivesTheFirstKeyAfterHangup) {
  screen.type("q");
  screen.hangupHere();
  unsigned char c = 0;
  // After a hang-up ONEK returns the first allowed key, Y from YN, whatever was typed, and echoes
  // nothing.
  ONEK(c, "YN");
  EXPECT_EQ(c, 'Y');
  EXPECT_EQ(screen.transcript(), "");
}

TEST_F(CrtTest, OnekStillWaitsForOneKeyWhenAlreadyHungUp) {
  HANGUP = 1;
  screen.type("n");
  unsigned char c = 0;
  ONEK(c, "QN");
  EXPECT_EQ(c, 'Q');
  // One wait is counted even though HANGUP was set first, whereas the yes/no prompt and INPUT wait
  // zero times in that state.
  EXPECT_EQ(screen.keyWaits(), 1);
  // A gone terminal answers at once: the waiting key is never read.
  EXPECT_EQ(screen.keysLeft(), 1u);
}

TEST_F(CrtTest, PauseLeavesItsSevenCellsBlankAndTheCursorWhereItBegan) {
  PROMPT("ab");
  screen.type("z");
  PAUSESCR();
  EXPECT_EQ(screen.row(0), "ab");
  EXPECT_EQ(screen.cursorX(), 2);
  EXPECT_EQ(screen.cursorY(), 0);
  // [Pause] is seven characters, and each is erased with backspace, blank, backspace. That gives
  // the seven groups, leaves row 0 as ab, and puts the cursor back at column 2.
  EXPECT_EQ(screen.transcript(), "ab[Pause]" + std::string("\b \b\b \b\b \b\b \b\b \b\b \b\b \b"));
  EXPECT_EQ(screen.keysLeft(), 0u);
}

TEST_F(CrtTest, PauseAfterHangupWaitsButWritesNothing) {
  HANGUP = 1;
  PAUSESCR();
  // Even with HANGUP set the pause counts one key wait; only its output is suppressed.
  EXPECT_EQ(screen.keyWaits(), 1);
  EXPECT_EQ(screen.transcript(), "");
}

// Line input.

TEST_F(CrtTest, InputEditsTheLine) {
  // ml is the maximum length, and keepCase picks INPUTL, which keeps case, over INPUT, which
  // upper-cases. Traced: with ml 3, abcd keeps ABC and drops d. Backspace on an empty line does
  // nothing. Ctrl-U and Ctrl-X erase the whole line one character at a time. Ctrl-N ends the line
  // like Enter. DEL, a high byte and other control keys are ignored.
  struct Case {
    std::string keys;
    int ml;
    bool keepCase;
    std::string line;
    std::string echo;
  } cases[] = {
      {"abcd\r", 3, false, "ABC", "ABC\r\n"},
      {"\ba\r", 3, false, "A", "A\r\n"},
      {"ab\bc\r", 3, false, "AC", "AB\b \bC\r\n"},
      {"abc\x15z\r", 5, false, "Z", "ABC\b \b\b \b\b \bZ\r\n"},
      {"ab\x18\r", 5, false, "", "AB\b \b\b \b\r\n"},
      {"ab\x0e", 5, false, "AB", "AB\r\n"},
      {"a\x7f\xe9\x03\x0b\x13"
       "b\r",
       5, false, "AB", "AB\r\n"},
      {"aBc\r", 5, true, "aBc", "aBc\r\n"},
      {"\r", 5, false, "", "\r\n"},
      {"a b\r", 5, true, "a b", "a b\r\n"},
  };
  for (const Case& c : cases) {
    screen.clearTranscript();
    screen.type(c.keys);
    // The line starts as old to show the call replaces it rather than appending to it.
    std::string line = "old";
    if (c.keepCase) {
      INPUTL(line, c.ml);
    } else {
      INPUT(line, c.ml);
    }
    EXPECT_EQ(line, c.line) << testing::PrintToString(c.keys);
    EXPECT_EQ(screen.transcript(), c.echo) << testing::PrintToString(c.keys);
    EXPECT_EQ(screen.keysLeft(), 0u) << testing::PrintToString(c.keys);
  }
}

TEST_F(CrtTest, InputAfterHangupKeepsTheValueAndReadsNothing) {
  // With HANGUP set the input returns at once, leaving the caller's value as it was and reading no
  // key.
  HANGUP = 1;
  screen.type("abc\r");
  std::string line = "kept";
  INPUT(line, 10);
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(screen.keyWaits(), 0);
  EXPECT_EQ(screen.transcript(), "");
}

TEST_F(CrtTest, InputTimesOutOnTheFirstKeyAfter300Seconds) {
  // A gap of 301 seconds before b ends the input with HANGUP set and 300 does not, so only a wait
  // longer than 300 seconds times out. A Ctrl-A at 200 seconds restarts the clock, so b arriving
  // 101 seconds later is in time. In every case b is still taken, giving AB.
  struct Case {
    const char* name;
    double secondKey;  // seconds after the first key
    bool ctrlAFirst;
    bool hangup;
  } cases[] = {{"301 s", 301, false, true},
               {"300 s", 300, false, false},
               {"Ctrl-A restarts the clock", 301, true, false}};
  for (const Case& c : cases) {
    // Reset because the previous case may have left the line hung up.
    HANGUP = 0;
    screen.clearTranscript();
    screen.press('a', 0);
    if (c.ctrlAFirst) {
      screen.press(kCtrlA, 200);
      screen.press('b', c.secondKey - 200);
    } else {
      screen.press('b', c.secondKey);
    }
    screen.press(kEnter);
    std::string line;
    INPUT(line, 10);
    EXPECT_EQ(static_cast<bool>(HANGUP), c.hangup) << c.name;
    EXPECT_EQ(line, "AB") << c.name;
    // On a time-out the Enter is never read and no line end is written.
    EXPECT_EQ(screen.keysLeft(), c.hangup ? 1u : 0u) << c.name;
    EXPECT_EQ(screen.transcript(), c.hangup ? "AB" : "AB\r\n") << c.name;
    while (screen.keysLeft() > 0) {
      // Cleared before each read because a gone terminal reads no keys.
      HANGUP = 0;
      unsigned char ignored = 0;
      GETKEY(ignored);
    }
  }
}

TEST_F(CrtTest, InputAcrossMidnightIsNotTimedOut) {
  // The clock wraps at 86400. Starting at 86300, a 400-second gap lands at 300, and the test
  // expects no hang-up even though the gap is longer than 300 seconds.
  screen.onKeyTime = [this](double s) {
    clock.seconds = clock.seconds + s >= 86400 ? clock.seconds + s - 86400 : clock.seconds + s;
  };
  clock.seconds = 86300;
  screen.press('a', 400);
  screen.press(kEnter);
  std::string line;
  INPUT(line, 5);
  EXPECT_FALSE(HANGUP);
  EXPECT_EQ(line, "A");
}

// The sysop's idle limit: each key wait may last that long, no longer; the limit counts
// from the start of each wait, and a wait cut short is logged once.
TEST_F(CrtTest, TheIdleLimitEndsOnlyAWaitThatLastsItsLength) {
  // A limit of 0 means no limit, so even a 100000-second gap is read. Traced for a late key: the
  // key after 10 seconds is read, the next would take 300.5 > 300, so read is 1, and the clock
  // ends 10 + 300 seconds after the start.
  const struct {
    const char* name;
    int limit;
    std::vector<double> gaps;  // the seconds before each key
    std::size_t read;          // keys read before the line is taken as gone
    std::string logged;        // the limit as the sysop log tells it
  } cases[] = {{"no limit", 0, {100000, 1}, 2, ""},
               {"each key in time", 300, {299.5, 299.5, 299.5}, 3, ""},
               {"a late key", 300, {10, 300.5, 1}, 1, "300 seconds"},
               {"a short limit", 1, {0.5, 1.5}, 1, "1 second"}};
  for (const auto& c : cases) {
    // Each case rebuilds the kit state, sets the limit, writes parameters naming Tess and an empty
    // sysop log, and installs a fresh model whose key gaps advance the fixture clock.
    RESETKIT();
    IDLESECONDS = c.limit;
    writeParams("Tess");
    IPORT();
    writeFile("text/sysop.log", "");
    screen = ScreenModel();
    screen.onKeyTime = [this](double s) { clock.pass(s); };
    const double started = clock.running;
    for (double gap : c.gaps) {
      screen.press('k', gap);
    }
    std::size_t read = 0;
    double readAt = 0;  // seconds from the start to the last key read
    // Read until a read ends in a hang-up or the queue is empty; readAt sums the gaps of the keys
    // that were actually read.
    while (!HANGUP && screen.keysLeft() > 0) {
      unsigned char key = 0;
      GETKEY(key);
      if (!HANGUP) {
        readAt += c.gaps[read++];
      }
    }
    const bool cut = read < c.gaps.size();
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(static_cast<bool>(HANGUP), cut) << c.name;
    EXPECT_EQ(
        readFile("text/sysop.log"),
        cut ? "   No key from Tess for " + c.logged + ": the visit ends as on a hang-up.\n" : "")
        << c.name;
    // A wait cut short ends at the limit, not when the late key would have come.
    EXPECT_DOUBLE_EQ(clock.running - started, readAt + (cut ? c.limit : 0)) << c.name;
  }
}

// Type-ahead during text display.

TEST_F(CrtTest, WkeyWithNothingWaitingChangesNothing) {
  for (bool abort : {false, true}) {
    for (bool next : {false, true}) {
      bool a = abort;
      bool n = next;
      // type queues the key as typed later rather than already waiting, so WKEY finds nothing and
      // leaves both flags and the key untouched.
      screen.type("x");
      WKEY(a, n);
      EXPECT_EQ(a, abort);
      EXPECT_EQ(n, next);
      EXPECT_EQ(screen.keysLeft(), 1u);
      unsigned char ignored = 0;
      GETKEY(ignored);
    }
  }
}

TEST_F(CrtTest, WkeyReadsWaitingKeysUntilAStopKey) {
  // A blank, Ctrl-C, Ctrl-X or Ctrl-K sets abort and stops, leaving the next key unread, and
  // Ctrl-N sets both abort and next. Enter, Ctrl-A, backspace, Ctrl-U and ordinary keys are used
  // up with no effect, so in q then Ctrl-N the q is consumed before the stop.
  struct Case {
    std::string ahead;
    bool abort;
    bool next;
    std::size_t left;
  } cases[] = {{" x", true, false, 1},    {"\x03x", true, false, 1},
               {"\x18x", true, false, 1}, {"\x0bx", true, false, 1},
               {"\x0ex", true, true, 1},  {"ab\r\x01\b\x15", false, false, 0},
               {"q\x0e", true, true, 0}};
  for (const Case& c : cases) {
    screen.typeAhead(c.ahead);
    bool abort = false;
    bool next = false;
    WKEY(abort, next);
    EXPECT_EQ(abort, c.abort) << testing::PrintToString(c.ahead);
    EXPECT_EQ(next, c.next) << testing::PrintToString(c.ahead);
    EXPECT_EQ(screen.keysLeft(), c.left) << testing::PrintToString(c.ahead);
    while (screen.keysLeft() > 0) {
      unsigned char ignored = 0;
      GETKEY(ignored);
    }
  }
}

TEST_F(CrtTest, WkeyPauseWaitsForOneMoreKeyAndReadsOn) {
  // P, p and Ctrl-S all pause. The blank typed during the pause only resumes, and the waiting x is
  // then read as an ordinary key.
  for (const char* pause : {"P", "p", "\x13"}) {
    screen.typeAhead(pause);
    screen.type(" ");  // arrives during the pause: discarded, not a stop
    screen.typeAhead("x");
    bool abort = false;
    bool next = true;
    WKEY(abort, next);
    EXPECT_FALSE(abort) << testing::PrintToString(pause);
    EXPECT_TRUE(next) << "WKEY never clears NEXT";
    EXPECT_EQ(screen.keysLeft(), 0u);
  }
}

TEST_F(CrtTest, WkeyReadsNothingOnceHungUp) {
  HANGUP = 1;
  screen.typeAhead(" ");
  bool abort = false;
  bool next = false;
  // HANGUP stops WKEY before it reads, so the waiting blank stays queued and abort stays false.
  WKEY(abort, next);
  EXPECT_FALSE(abort);
  EXPECT_EQ(screen.keysLeft(), 1u);
}

// Hang-up.

TEST_F(CrtTest, HangupAndTerminateSignalsOnlySetTheFlag) {
  // Called first so that raising the signals reaches its handling rather than the default action,
  // which would end the test process.
  CHECKHANGUP();
  for (int signum : {SIGHUP, SIGTERM}) {
    HANGUP = 0;
    std::raise(signum);
    EXPECT_TRUE(HANGUP) << signum;
  }
}

TEST_F(CrtTest, AGoneTerminalAnswersAtOnceWithoutReadingKeys) {
  screen.type("abc");
  HANGUP = 1;
  unsigned char c = 0;
  GETKEY(c);
  // A gone terminal answers with 255, and all three typed keys stay queued.
  EXPECT_EQ(c, 255);
  EXPECT_EQ(screen.keysLeft(), 3u);
}
