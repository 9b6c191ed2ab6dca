// One visit's changes saved into a game folder that visits on other nodes changed while it
// played: every change of each stays.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kit/textfile.h"
#include "store/bulletin.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/records.h"
#include "store/state.h"
#include "tests/flow/game_world.h"

namespace {
// This is the day file text for cases whose roster was read before a new day began elsewhere or
// here.
constexpr const char* kYesterday = "12/10/26";
constexpr const char* kToday = "12/11/26";  // the test clock's date

// Experience differs for each hero, so ranking orders them Anna, Brom, Cara.
const HeroSpec kAnna{.name = "Anna", .experience = 500};
const HeroSpec kBrom{.name = "Brom", .experience = 300};
const HeroSpec kCara{.name = "Cara", .experience = 100};

// Thirty heroes: Anna, Brom and 28 more.
std::vector<HeroSpec> fullRoster() {
  std::vector<HeroSpec> heroes{kAnna, kBrom};
  // MAXPLAYERS bounds the loop, so the list is exactly full. Each added hero has experience 50,
  // below Anna and Brom.
  for (int n = 1; heroes.size() < MAXPLAYERS; ++n) {
    heroes.push_back({.name = "Hero " + std::to_string(n), .experience = 50});
  }
  return heroes;
}

// This visit's hero, Anna, has fought Brom and slain him; he is hers to save.
void annaBeatsBrom() {
  // FOE names the foe and M indexes him in PLAYER; after SetUp reads Anna and Brom, Brom is 2. The
  // fight cases expect his loss, status and killer to be saved along with the caller.
  FOE = "Brom";
  M = 2;
  PLAYER[M].LOSES = 1;
  PLAYER[M].STATUS = 1;
  PLAYER[M].KILLER = "Anna";
}

class MergeTest;

// SetUp reads the roster on dayRead. Then meanwhile writes files as other nodes would, visit makes
// this visit's changes and save, and every listed file is compared whole.
struct MergeCase {
  const char* name;
  const char* dayRead;            // the day file when this visit read the roster
  void (*meanwhile)(MergeTest&);  // what visits on other nodes saved since
  void (*visit)(MergeTest&);      // this visit's changes and its save
  std::vector<std::pair<const char*, std::string>> files;  // every file as it ends up
};

// Lets gtest print a case by its name.
void PrintTo(const MergeCase& c, std::ostream* out) {
  *out << c.name;
}

// The using declarations make screen and writeFile public, so the case lambdas, which receive the
// fixture by reference but are not members, can call them.
class MergeTest : public GameWorld, public testing::WithParamInterface<MergeCase> {
 public:
  using WorldTest::screen;
  using WorldTest::writeFile;

  // Replaces the hero file on disk without touching the in-memory roster that SetUp read.
  void savedElsewhere(const std::vector<HeroSpec>& heroes) {
    writeFile("data/characte.hlw", rosterFile(heroes));
  }
  // The caller's hero is a new one, made in this visit.
  void newcomer(const HeroSpec& spec) {
    // The hero is built by writing a one-hero file and reading it with READHEROES into a separate
    // table, so its fields are whatever the reader gives. It is then appended as a new last entry
    // and becomes the caller B.
    writeFile("new.hlw", rosterFile({spec}));
    TextFile f;
    f.openOrDie("new.hlw");
    TABLE<PLAYERTYPE, MAXPLAYERS> made;
    READHEROES(f, made);
    B = ++NUMBER_OF_PLAYERS;
    PLAYER[B] = made[1];
  }

 protected:
  // Every case starts with Anna and Brom on disk, read while the day file holds dayRead, and with
  // Anna, index 1, as caller.
  void SetUp() override {
    GameWorld::SetUp();
    installGame(rosterFile({kAnna, kBrom}));
    writeFile("data/date.hlw", std::string(GetParam().dayRead) + "\n");
    READROSTER();
    B = 1;
  }
};

TEST_P(MergeTest, EveryChangeOfEveryVisitStays) {
  // meanwhile must run before visit, because it stands for saves made between this visit's read
  // and its own save.
  GetParam().meanwhile(*this);
  GetParam().visit(*this);
  for (const auto& [path, text] : GetParam().files) {
    EXPECT_EQ(readFile(path), text) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OtherVisitsMeanwhile, MergeTest,
    testing::Values(
        MergeCase{"TheCallersHeroWholeAndTheOthersAsTheirVisitsSavedThem",
                  kToday,
                  [](MergeTest& game) {
                    // Brom's two wins come from elsewhere and Anna's changes from this visit. The
                    // expected file holds both.
                    game.savedElsewhere({kAnna, {.name = "Brom", .wins = 2}});
                  },
                  [](MergeTest&) {
                    PLAYER[B].EXPERIENCE = 700;
                    PLAYER[B].WINS = 1;
                    SAVEROSTER();
                  },
                  {{"data/characte.hlw", rosterFile({{.name = "Anna", .experience = 700, .wins = 1},
                                                     {.name = "Brom", .wins = 2}})}}},
        MergeCase{"HeroesFoundByUserNameInAFileSortedElsewhere",
                  kToday,
                  [](MergeTest& game) {
                    // Brom comes first in the file written elsewhere, yet his 900 experience stays
                    // with him, so heroes are matched by user name rather than by position.
                    game.savedElsewhere({{.name = "Brom", .experience = 900}, kAnna});
                  },
                  [](MergeTest&) {
                    PLAYER[B].EXPERIENCE = 700;
                    SAVEROSTER();
                  },
                  {{"data/characte.hlw", rosterFile({{.name = "Anna", .experience = 700},
                                                     {.name = "Brom", .experience = 900}})}}},
        MergeCase{"AHeroMadeElsewhereStaysAfterTheKnownOnes",
                  kToday,
                  [](MergeTest& game) {
                    // This visit never read Cara; she stays in the file after Anna and Brom.
                    game.savedElsewhere({kAnna, kBrom, kCara});
                  },
                  [](MergeTest&) {
                    PLAYER[B].EXPERIENCE = 700;
                    SAVEROSTER();
                  },
                  {{"data/characte.hlw",
                    rosterFile({{.name = "Anna", .experience = 700}, kBrom, kCara})}}},
        MergeCase{
            "AFightsTwoHeroesBothAsTheFightLeftThem",
            kToday,
            [](MergeTest& game) {
              game.savedElsewhere({kAnna, kBrom, kCara});
            },
            [](MergeTest&) {
              // The caller and the foe are both written as the fight left them, and Cara,
              // unchanged here, is kept.
              annaBeatsBrom();
              PLAYER[B].WINS = 1;
              PLAYER[B].EXPERIENCE = 530;
              SAVEROSTER();
            },
            {{"data/characte.hlw",
              rosterFile(
                  {{.name = "Anna", .experience = 530, .wins = 1},
                   {.name = "Brom", .experience = 300, .loses = 1, .status = 1, .killer = "Anna"},
                   kCara})}}},
        MergeCase{"ANewHeroTakesThePlaceAfterHeroesMadeElsewhere",
                  kToday,
                  [](MergeTest& game) {
                    game.savedElsewhere({kAnna, kBrom, kCara});
                  },
                  [](MergeTest& game) {
                    // SAVENEWHERO returns true when the hero fits, and Dora is placed after Cara,
                    // who came from elsewhere.
                    game.newcomer({.name = "Dora"});
                    EXPECT_TRUE(SAVENEWHERO());
                  },
                  {{"data/characte.hlw", rosterFile({kAnna, kBrom, kCara, {.name = "Dora"}})}}},
        MergeCase{"ANewHeroFindsTheRosterFilledElsewhereAndWritesNothing",
                  kToday,
                  [](MergeTest& game) { game.savedElsewhere(fullRoster()); },
                  [](MergeTest& game) {
                    // With MAXPLAYERS heroes already on disk, SAVENEWHERO returns false and the
                    // file stays exactly as written elsewhere.
                    game.newcomer({.name = "Dora"});
                    EXPECT_FALSE(SAVENEWHERO());
                  },
                  {{"data/characte.hlw", rosterFile(fullRoster())}}},
        MergeCase{
            "ANewDayBegunElsewhereGivesTheCallerThreeVisitsLessNothing",
            kYesterday,
            [](MergeTest& game) {
              game.savedElsewhere({kAnna, kBrom});
              // The roster was read under the old day, and then another node rewrote the day file
              // to today.
              game.writeFile("data/date.hlw", std::string(kToday) + "\n");
            },
            [](MergeTest&) {
              // The expected Anna keeps the 700 experience but has default flights, not the 0 set
              // here.
              PLAYER[B].FLIGHTS = 0;
              PLAYER[B].EXPERIENCE = 700;
              SAVEROSTER();
            },
            {{"data/characte.hlw", rosterFile({{.name = "Anna", .experience = 700}, kBrom})}}},
        MergeCase{"ANewDayBegunElsewhereDuringAFightKeepsTheFightsDefeatMark",
                  kYesterday,
                  [](MergeTest& game) {
                    game.savedElsewhere({kAnna, kBrom});
                    game.writeFile("data/date.hlw", std::string(kToday) + "\n");
                  },
                  [](MergeTest&) {
                    annaBeatsBrom();
                    // Brom's FLIGHTS of 0 from the fight does not survive the new day begun
                    // elsewhere, but his loss, status and killer do.
                    PLAYER[M].FLIGHTS = 0;
                    SAVEROSTER();
                  },
                  {{"data/characte.hlw", rosterFile({kAnna,
                                                     {.name = "Brom",
                                                      .experience = 300,
                                                      .loses = 1,
                                                      .status = 1,
                                                      .killer = "Anna"}})}}},
        MergeCase{"ANewDayBegunHereReachesEveryHeroOfTheFile",
                  kYesterday,
                  [](MergeTest& game) {
                    // On disk, Cara sits before Brom with flights -1, and Brom lies slain by Cara.
                    // CHECKDAY here resets every hero in that file, including Cara, whom this
                    // visit never read, and ranks them Anna, Brom, Cara by experience. It also
                    // empties the records and writes today's day text.
                    game.savedElsewhere({kAnna,
                                         {.name = "Cara", .experience = 100, .flights = -1},
                                         {.name = "Brom",
                                          .experience = 300,
                                          .flights = 0,
                                          .status = 1,
                                          .killer = "Cara"}});
                    game.writeFile("data/record.hlw", "1\nCara conquered Brom\n");
                  },
                  [](MergeTest&) { CHECKDAY(); },
                  {{"data/characte.hlw", rosterFile({kAnna, kBrom, kCara})},
                   {"data/record.hlw", "0\n"},
                   {"data/date.hlw", std::string(kToday) + "\n"}}},
        MergeCase{"AFightRecordJoinsTheRecordsWrittenElsewhere",
                  kToday,
                  [](MergeTest& game) {
                    // Two records already exist. ADDRECORD appends after them, and the count line
                    // becomes 3.
                    game.writeFile("data/record.hlw", "2\nCara conquered Brom\nBrom killed Cara\n");
                  },
                  [](MergeTest&) { ADDRECORD("Anna conquered Brom"); },
                  {{"data/record.hlw",
                    "3\nCara conquered Brom\nBrom killed Cara\nAnna conquered Brom\n"}}},
        MergeCase{"TheNewestBulletinReplacesTheOneWrittenElsewhereWhole",
                  kToday,
                  [](MergeTest& game) { game.writeFile("text/bullet.hlw", "Cara was here.\n"); },
                  [](MergeTest& game) {
                    // The typed keys give the bulletin four lines. The saved bulletin holds only
                    // those four, and the text written elsewhere is gone.
                    game.screen.type("Yone\rtwo\rthree\rfour\rY");
                    BULLETIN();
                  },
                  {{"text/bullet.hlw", "one\ntwo\nthree\nfour\n"}}}),
    [](const testing::TestParamInfo<MergeCase>& c) { return std::string(c.param.name); });
}  // namespace
