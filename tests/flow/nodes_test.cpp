// A visit while visits on other nodes play in the same game folder: what they saved is
// what the caller sees, and whole-game actions wait for no one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/flow/game_world.h"
#include "tests/support/other_visit.h"

namespace {
// The credits' pause and the pause after the login.
const std::string kStart = "  ";

class NodesTest : public GameWorld {
 protected:
  // The key arrives once another node has done `meanwhile`.
  void whenKeyArrives(unsigned char key, std::function<void()> meanwhile) {
    screen.onKeyTime = [meanwhile = std::move(meanwhile)](double) { meanwhile(); };
    screen.press(key, 1);
  }
};

TEST_F(NodesTest, RankingsAndSpyingShowWhatOtherVisitsSavedWithTheCallersOwnHeroAsItIs) {
  const HeroSpec anna{.name = "Anna", .experience = 500};
  const HeroSpec cara{.name = "CARA", .experience = 50};
  installGame(rosterFile({anna, {.name = "BROM", .experience = 300}}));
  const HeroSpec brom{.name = "BROM", .experience = 900, .wins = 7};
  screen.type(kStart);
  whenKeyArrives('R', [&] { writeFile("data/characte.hlw", rosterFile({anna, brom, cara})); });
  screen.type("ZBROM\r +QY");
  EXPECT_EQ(visit("Anna"), 0);
  EXPECT_TRUE(wrote(" 1.  BROM..........................Lev= 1  W= 7  L= 0  S=ALIVE"));
  EXPECT_TRUE(wrote(" 2.  Anna"));
  EXPECT_TRUE(wrote(" 3.  CARA"));
  EXPECT_TRUE(wrote("Exp    :900"));
  // Anna paid 20 Steel for the look and put the rest in the bank.
  std::string roster = rosterFile({brom, {.name = "Anna", .experience = 500, .flights = 2}, cara});
  const std::string steel = "1 1 100  2 50 ";
  roster.replace(roster.find(steel), steel.size(), "1 1 0  2 130 ");
  EXPECT_EQ(readFile("data/characte.hlw"), roster);
}

TEST_F(NodesTest, OfTwoNewcomersForTheLastPlaceTheLaterHearsTheFarewell) {
  std::vector<HeroSpec> heroes;
  for (int i = 1; i <= 29; ++i) {
    heroes.push_back({.name = "Hero " + std::to_string(i)});
  }
  installGame(rosterFile(heroes));
  std::vector<HeroSpec> filled = heroes;
  filled.push_back({.name = "Yan"});
  screen.type(" Last\r");
  whenKeyArrives('Y', [&] { writeFile("data/characte.hlw", rosterFile(filled)); });
  EXPECT_EQ(visit("Zed", " QY"), 0);
  EXPECT_TRUE(onScreen("The Gods of Esmor Disapprove of your actions!"));
  EXPECT_EQ(readFile("data/characte.hlw"), rosterFile(filled));
  EXPECT_EQ(sysopLog(), "");
}

TEST_F(NodesTest, TheSysopsGameRerollIsRefusedWhileAnotherVisitIsIn) {
  installGame(rosterFile({{.name = "Anna"}, {.name = "Brom"}}));
  OtherVisit brom("Brom");
  // Once Brom's visit is over, the re-roll goes through.
  screen.type(kStart + "@Y@");
  whenKeyArrives('Y', [&brom] { brom.end(); });
  EXPECT_EQ(visit("Anna", "", true), 0);
  EXPECT_EQ(timesWritten("Other heroes walk the streets of Esmor just now; the game is not "
                         "re-rolled."),
            1);
  EXPECT_EQ(timesWritten("Character Sheets RE-ROLLED"), 1);
  EXPECT_EQ(readFile("data/characte.hlw"), "0\n");
}
}  // namespace
