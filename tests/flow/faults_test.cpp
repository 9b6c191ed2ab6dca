// Faults over whole visits: a line that drops at every kind of prompt or at any moment of
// start-up, a first visit of a day that dies, and a hero that a visit on another node holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "kit/console.h"
#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "store/state.h"
#include "tests/flow/game_world.h"
#include "tests/support/other_visit.h"

namespace {
const std::string kStart = "  ";  // the credits' pause and the pause after the login
const std::string kRat = "1\nRat\n20 5 5 1 1 1 1 3 10\n";

// The screen model and the test clock, and something more that happens at chosen moments:
// at every call of either (but for writing a character: the next call comes soon enough),
// and when the caller's key x arrives.
class Tripwire : public Console, public Clock {
 public:
  Tripwire(ScreenModel& screen, TestClock& clock) : screen_(screen), clock_(clock) {}
  void WRITE(unsigned char ch) override { screen_.WRITE(ch); }
  void TEXTCOLOR(int c) override {
    moment();
    screen_.TEXTCOLOR(c);
  }
  void TEXTBACKGROUND(int b) override {
    moment();
    screen_.TEXTBACKGROUND(b);
  }
  void NORMVIDEO() override {
    moment();
    screen_.NORMVIDEO();
  }
  int WHEREX() override {
    moment();
    return screen_.WHEREX();
  }
  void CLRSCR() override {
    moment();
    screen_.CLRSCR();
  }
  unsigned char READKEY() override {
    moment();
    unsigned char key = screen_.READKEY();
    if (key == 'x' && then) {
      then();
    }
    return key;
  }
  bool NKEYPRESSED(int ms) override {
    moment();
    return screen_.NKEYPRESSED(ms);
  }
  void NDONOW(bool now) override {
    moment();
    screen_.NDONOW(now);
  }
  void SOUND(int hz) override {
    moment();
    screen_.SOUND(hz);
  }
  void DONE() override {
    moment();
    screen_.DONE();
  }
  double secondsSinceMidnight() override {
    moment();
    return clock_.secondsSinceMidnight();
  }
  CalendarDate today() override {
    moment();
    return clock_.today();
  }
  double secondsRunning() override {
    moment();
    return clock_.secondsRunning();
  }

  std::function<void()> then;
  std::function<void()> atEachMoment;

 private:
  void moment() {
    if (atEachMoment) {
      atEachMoment();
    }
  }

  ScreenModel& screen_;
  TestClock& clock_;
};

class FaultsTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    installGame(rosterFile({anna, brom}));
    writeFile("data/junkm1.hlw", kRat);
    CRT = &tripwire;
    CLOCK = &tripwire;
  }
  // A key typed ahead whose arrival also brings `then` (a signal, the other visit ending).
  void whenKeyArrives(std::function<void()> then) {
    screen.typeAhead("x");
    tripwire.then = std::move(then);
  }

  HeroSpec anna{.name = "Anna", .experience = 500};
  HeroSpec brom{.name = "Brom", .experience = 100};
  Tripwire tripwire{screen, clock};
};

// Anna's first act in every case below is a deposit: 100 Steel moves to the bank.
std::string annaAfterDeposit(std::string roster) {
  const std::string before = "1 1 100  2 50 ";
  roster.replace(roster.find(before), before.size(), "1 1 0  2 150 ");
  return roster;
}

struct DropCase {
  const char* prompt;
  const char* keys;  // after the deposit, up to the prompt where the line drops
  bool logged;       // the visit ends through the command loop, with its log line
};

const DropCase kEveryKindOfPrompt[] = {{"command key", "", true},
                                       {"yes or no", "Q", true},
                                       {"line input", "*CREST", true},
                                       {"pause", "V", true},
                                       {"news lines", "EY", true},
                                       {"battle", "1", false},
                                       {"battle, after blows", "1B", false},
                                       {"shop menu", "W", false},
                                       {"shop item number", "WP", false},
                                       {"shop sale", "WS", false},
                                       {"clerics", "H", false},
                                       {"gallery wager", "G", true},
                                       {"training", "T", true},
                                       {"spying", "Z", true},
                                       {"hero fight", "A", true},
                                       {"rankings", "R", true},
                                       {"fight records", "F", true}};

std::string promptName(const testing::TestParamInfo<DropCase>& drop) {
  std::string name;
  for (const char* c = drop.param.prompt; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
      name += *c;
    }
  }
  return name;
}

class LineDrops : public FaultsTest, public testing::WithParamInterface<DropCase> {
 protected:
  void expectSavedAsLeft() {
    EXPECT_EQ(readFile("data/characte.hlw"),
              annaAfterDeposit(rosterFile({{.name = "Anna", .experience = 500, .flights = 2},
                                           {.name = "Brom", .experience = 100}})));
  }
  static constexpr const char* kPlayed = "   #*#*# Anna Played Stormhallow.\n";
};

TEST_P(LineDrops, TheVisitEndsWithEveryEarlierChangeSaved) {
  const DropCase& drop = GetParam();
  screen.type(kStart + "+" + drop.keys);
  screen.hangupHere();
  EXPECT_EQ(visit("Anna"), 0);
  expectSavedAsLeft();
  EXPECT_EQ(sysopLog(), drop.logged ? kPlayed : "");
  EXPECT_EQ(screen.keysLeft(), 0u);
}

// The sysop's idle limit ends a silent line wherever the game waits, exactly as a hang-up
// there would, and says why in the sysop log; the key that would have come late is never read.
TEST_P(LineDrops, AnIdleLimitEndsTheVisitAsAHangUpWould) {
  const DropCase& drop = GetParam();
  IDLESECONDS = 300;
  screen.type(kStart + "+" + drop.keys);
  screen.press('Q', 300.5);
  EXPECT_EQ(visit("Anna"), 0);
  expectSavedAsLeft();
  EXPECT_EQ(sysopLog(),
            std::string("   No key from Anna for 300 seconds: the visit ends as on a hang-up.\n") +
                (drop.logged ? kPlayed : ""));
  EXPECT_EQ(screen.keysLeft(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfPrompt, LineDrops, testing::ValuesIn(kEveryKindOfPrompt),
                         promptName);

struct StartCase {
  const char* caller;
  const char* keys;  // from the start to the command prompt
  const char* cry;   // the battle cry among those keys, for a new caller
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.caller;
}

class SignalAtStartUp : public FaultsTest, public testing::WithParamInterface<StartCase> {
 protected:
  // The caller's start-up, whose line drops at the command prompt; `atEachMoment` runs at
  // every call of the console and reading of the clock on the way. The exit status.
  int startUp(std::function<void()> atEachMoment) {
    tripwire.atEachMoment = std::move(atEachMoment);
    screen.type(GetParam().keys);
    screen.hangupHere();
    return visit(GetParam().caller);
  }
  // A world as fresh as for a test of its own.
  void renewWorld() {
    TearDown();
    screen = ScreenModel();
    random = ScriptedRandom();
    clock = TestClock();
    SetUp();
  }
  // The roster the undisturbed start-up saved, but for a battle cry cut where the signal came.
  bool savedAsUndisturbed(const std::string& roster, const std::string& undisturbed) const {
    const std::string cry = GetParam().cry;
    const std::size_t at = undisturbed.find("\n" + cry + "\n");
    for (std::size_t typed = 0; typed < cry.size(); ++typed) {
      std::string cut = undisturbed;
      if (roster == cut.replace(at + 1, cry.size(), cry.substr(0, typed))) {
        return true;
      }
    }
    return roster == undisturbed;
  }
};

// A hang-up or SIGTERM may come at any moment of start-up: at every call of the console
// and reading of the clock, from the first (before the parameter file is read) to the key
// wait at the command prompt. Whenever it comes, no key is taken after it and the visit
// ends, saving the roster once it has been read.
TEST_P(SignalAtStartUp, IsNeverLost) {
  int moments = 0;
  ASSERT_EQ(startUp([&] { moments += screen.keysLeft() > 0 ? 1 : 0; }), 0);
  const std::string undisturbed = readFile("data/characte.hlw");
  ASSERT_NE(undisturbed, rosterFile({anna, brom}));
  for (int at = 1; at <= moments; ++at) {
    renewWorld();
    int moment = 0;
    std::size_t keysLeft = 0;
    bool rosterRead = false;
    const int status = startUp([&] {
      if (++moment == at) {
        keysLeft = screen.keysLeft();
        rosterRead = NUMBER_OF_PLAYERS > 0;
        HUPHandler(SIGHUP);
      }
    });
    ASSERT_EQ(status, 0) << "signal at moment " << at << " of " << moments;
    ASSERT_EQ(screen.keysLeft(), keysLeft) << "signal at moment " << at << " of " << moments;
    const std::string roster = readFile("data/characte.hlw");
    if (rosterRead) {
      ASSERT_TRUE(savedAsUndisturbed(roster, undisturbed))
          << "signal at moment " << at << " of " << moments << "\n"
          << roster;
    } else {
      ASSERT_EQ(roster, rosterFile({anna, brom})) << "signal at moment " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReturningAndNewCallers, SignalAtStartUp,
                         testing::Values(StartCase{"Anna", "  ", ""},
                                         StartCase{"Cara", " Onward\rY ", "Onward"}),
                         [](const testing::TestParamInfo<StartCase>& c) {
                           return std::string(c.param.caller);
                         });

// A signal in the middle of a list: the display stops and the visit saves at once.
TEST_F(FaultsTest, AHangUpWhileTheFightRecordsScrollSavesTheRoster) {
  std::string records = "30\n";
  for (int n = 1; n <= 30; ++n) {
    records += "Brom beat a rat for the " + std::to_string(n) + ". time.\n";
  }
  writeFile("data/record.hlw", records);
  screen.type(kStart + "+F");
  whenKeyArrives([] { HANGUP = 1; });
  EXPECT_EQ(visit("Anna"), 0);
  EXPECT_EQ(readFile("data/characte.hlw"),
            annaAfterDeposit(rosterFile({{.name = "Anna", .experience = 500, .flights = 2},
                                         {.name = "Brom", .experience = 100}})));
  EXPECT_EQ(sysopLog(), "");
}

struct DyingCase {
  const char* where;
  const char* file;  // a folder stands in the way of this file
  bool temporary;    // at its temporary file, so that it cannot be written
  bool resetSaved;
  bool recordsEmptied;
  bool dayMarked;
};

void PrintTo(const DyingCase& c, std::ostream* out) {
  *out << c.where;
}

class FirstVisitOfADay : public FaultsTest, public testing::WithParamInterface<DyingCase> {};

// The first visit of a day dies by a fatal error at each step of the day's reset, and
// after it. The day is marked done only once the reset is saved; the next visit, the
// fault mended, begins the day again if it has to, and its heroes come out as from one
// reset.
TEST_P(FirstVisitOfADay, DiesWithTheResetSavedOrTheDayStillToBegin) {
  const DyingCase& c = GetParam();
  HeroSpec tired{.name = "Anna", .experience = 500, .flights = -1};
  HeroSpec beaten{.name = "Brom", .experience = 100, .flights = 0, .status = 1, .killer = "Anna"};
  const std::string before = rosterFile({tired, beaten});
  writeFile("data/characte.hlw", before);
  writeFile("data/date.hlw", "12/10/26\n");
  writeFile("data/record.hlw", "1\nAnna conquered Brom\n");
  const std::string blocked = std::string(c.file) + (c.temporary ? ".tmp" : "");
  const std::string contents = readFile(blocked);
  std::filesystem::remove(blocked);
  writeFile(blocked + "/in the way", "");

  testing::internal::CaptureStderr();
  EXPECT_EQ(visit("Anna", kStart + "QY"), kFatalStatus);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(c.file), std::string::npos);
  HeroSpec rested{.name = "Anna", .experience = 500};
  HeroSpec healed{.name = "Brom", .experience = 100};
  EXPECT_EQ(readFile("data/characte.hlw"), c.resetSaved ? rosterFile({rested, healed}) : before);
  EXPECT_EQ(readFile("data/record.hlw"), c.recordsEmptied ? "0\n" : "1\nAnna conquered Brom\n");
  EXPECT_EQ(readFile("data/date.hlw"), c.dayMarked ? "12/11/26\n" : "12/10/26\n");

  std::filesystem::remove_all(blocked);
  if (!c.temporary) {
    writeFile(blocked, contents);
  }
  const std::string found = readFile("data/characte.hlw");
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  rested.flights = 2;
  EXPECT_EQ(readFile("data/characte.hlw"), rosterFile({rested, healed}));
  // However many times it saved, the visit keeps the roster it found as the backup.
  EXPECT_EQ(readFile("data/characte.bak"), found);
  EXPECT_EQ(readFile("data/record.hlw"), "0\n");
  EXPECT_EQ(readFile("data/date.hlw"), "12/11/26\n");
}

INSTANTIATE_TEST_SUITE_P(
    EveryStepOfTheReset, FirstVisitOfADay,
    testing::Values(
        DyingCase{"HeroFileUnwritable", "data/characte.hlw", true, false, false, false},
        DyingCase{"FightRecordsUnwritable", "data/record.hlw", true, true, false, false},
        DyingCase{"DayFileUnwritable", "data/date.hlw", true, true, true, false},
        DyingCase{"TableUnreadableAfterTheReset", "data/prices.hlw", false, true, true, true}),
    [](const testing::TestParamInfo<DyingCase>& c) { return std::string(c.param.where); });

TEST_F(FaultsTest, AHeroInAVisitElsewhereTurnsTheCallerAwayAfterACountdownWithoutAFile) {
  writeFile("data/date.hlw", "12/10/26\n");
  OtherVisit elsewhere("Anna");
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  EXPECT_EQ(timesWritten("Your hero walks the streets of Esmor on another line; please wait a "
                         "moment."),
            1);
  EXPECT_EQ(timesWritten("Waiting for your hero to come back: 10 "), 1);
  EXPECT_EQ(timesWritten("Waiting for your hero to come back:  1 "), 1);
  EXPECT_TRUE(onScreen("Your hero is still in Esmor on another line. Please come back later."));
  EXPECT_EQ(readFile("data/characte.hlw"), rosterFile({anna, brom}));
  EXPECT_EQ(readFile("data/date.hlw"), "12/10/26\n");
  EXPECT_EQ(sysopLog(), "");
}

TEST_F(FaultsTest, AHangUpWhileWaitingForTheHeroEndsTheWaitAtOnce) {
  OtherVisit elsewhere("Anna");
  whenKeyArrives([] { HANGUP = 1; });
  EXPECT_EQ(visit("Anna"), 0);
  EXPECT_EQ(timesWritten("Waiting for your hero to come back: 10 "), 1);
  EXPECT_EQ(timesWritten("Waiting for your hero to come back:  9 "), 0);
  EXPECT_EQ(readFile("data/characte.hlw"), rosterFile({anna, brom}));
}

// The hero is taken the moment the other visit gives it back, in the second it comes
// free; a key typed meanwhile counts for nothing: the credits wait for the next.
TEST_F(FaultsTest, AHeroFreedDuringTheWaitLetsTheVisitGoOnAtOnce) {
  OtherVisit elsewhere("Anna");
  lockWait.whileWaiting = [&elsewhere] { elsewhere.end(); };
  screen.typeAhead("x");
  snapshotKey(' ');
  screen.type(" +QY");
  EXPECT_EQ(visit("Anna"), 0);
  EXPECT_EQ(snapshot.row(0), "Stormhallow 2.0 Credits");
  EXPECT_EQ(timesWritten("Waiting for your hero to come back:  9 "), 0);
  EXPECT_EQ(sysopLog(), "   #*#*# Anna Played Stormhallow.\n");
  EXPECT_EQ(readFile("data/characte.hlw"),
            annaAfterDeposit(rosterFile({{.name = "Anna", .experience = 500, .flights = 2},
                                         {.name = "Brom", .experience = 100}})));
}

// Another caller's hero in a visit holds up nobody else.
TEST_F(FaultsTest, AnotherHeroInAVisitElsewhereHoldsUpNoOne) {
  OtherVisit elsewhere("Brom");
  screen.type(kStart + "+QY");
  EXPECT_EQ(visit("Anna"), 0);
  EXPECT_EQ(timesWritten("please wait a moment"), 0);
  EXPECT_EQ(readFile("data/characte.hlw"),
            annaAfterDeposit(rosterFile({{.name = "Anna", .experience = 500, .flights = 2},
                                         {.name = "Brom", .experience = 100}})));
}

// Each visit gives the game back, however it ends, so the next one need not wait.
TEST_F(FaultsTest, VisitsOneAfterAnotherNeverWait) {
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  screen.hangupHere();
  EXPECT_EQ(visit("Anna"), 0);
  const std::string prices = readFile("data/prices.hlw");
  writeFile("data/prices.hlw", "oops\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(visit("Anna", kStart), kFatalStatus);
  testing::internal::GetCapturedStderr();
  writeFile("data/prices.hlw", prices);
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  EXPECT_EQ(timesWritten("please wait a moment"), 0);
}

// Whatever escapes a visit, even from the runtime, ends it as a fatal error: the log is
// closed, the game released and the terminal given back, and nothing is saved.
TEST_F(FaultsTest, AnythingThrownEndsTheVisitWithTheLogClosedTheGameFreeAndTheTerminalBack) {
  const struct {
    const char* what;
    std::function<void()> thrown;
    const char* report;
  } cases[] = {
      {"memory running out", [] { throw std::bad_alloc(); }, "stormhallow: std::bad_alloc\n"},
      {"something of no standard type", [] { throw 42; }, "stormhallow: an unknown error\n"},
  };
  for (const auto& c : cases) {
    screen = ScreenModel();
    screen.type(kStart + "+");
    whenKeyArrives(c.thrown);
    testing::internal::CaptureStderr();
    EXPECT_EQ(visit("Anna"), kFatalStatus) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.what;
    EXPECT_EQ(SYSOPF, nullptr) << c.what;
    EXPECT_TRUE(screen.done()) << c.what;
    const int lock = ::open("data", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << c.what;
    ::close(lock);
    EXPECT_NO_THROW(OtherVisit("Anna")) << c.what;
    EXPECT_EQ(readFile("data/characte.hlw"), rosterFile({anna, brom})) << c.what;
    EXPECT_EQ(sysopLog(), "") << c.what;
  }
}

// Widths the host hands over, down to none at all: the text still ends, whole.
TEST_F(FaultsTest, FlowingTextEndsWholeAtEveryWidth) {
  for (int width : {0, 1, 2, 3, 4, 79, 255}) {
    THISUSER.LINELEN = static_cast<unsigned char>(width);
    screen.clearTranscript();
    bool abort = false;
    bool next = false;
    PRINTA("Brom beat \x01Ra rat at\x03\x34 the gate.", abort, next);
    std::string shown;
    for (char c : screen.transcript()) {
      if (c > ' ') {
        shown += c;
      }
    }
    EXPECT_EQ(shown, "Brombeataratatthegate.") << "width " << width;
  }
}
}  // namespace
