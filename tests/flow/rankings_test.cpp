/*
 * Tests the hero rankings list over eleven heroes set up in memory and filed by SetUp: the column
 * layout and its colours, a key that stops the list early, the re-sort by experience with the
 * caller's index following its hero, and a new game day clearing the slain mark before the list is
 * drawn.
 */
#include "flow/rankings.h"

#include <gtest/gtest.h>

#include "kit/crt.h"
#include "kit/text.h"
#include "store/state.h"
#include "tests/support/world.h"

class RankingsTest : public WorldTest {
 protected:
  // Experience 1000 - n puts the heroes in filed order already: hero 1 has 999, hero 11 has 989.
  void SetUp() override {
    WorldTest::SetUp();
    // Today's game day is already done: the daily check only ranks.
    writeFile("data/date.hlw", DATE() + "\n");
    // No fight records, so the daily check finds nothing to clear.
    writeFile("data/record.hlw", "0\n");
    NUMBER_OF_PLAYERS = 11;
    // A fraction of a loss only the caller's own hero can hold: the file keeps whole ones.
    B = 9;
    for (int n = 1; n <= NUMBER_OF_PLAYERS; ++n) {
      PLAYERTYPE& h = PLAYER[n];
      h.NAME = "user" + std::to_string(n);
      h.PSEUDO = "HERO " + std::to_string(n);
      h.EXPERIENCE = 1000 - n;
      h.R = 3;
      h.FLIGHTS = 3;
      h.WEAPON = h.VEHICLE = 1;
    }
    // Hero 9 shows level 12, 100 wins and SLAIN from status 1; its 2.5 losses show as 3 on the
    // list.
    PLAYER[9].R = 12;
    PLAYER[9].WINS = 100;
    PLAYER[9].LOSES = 2.5;
    PLAYER[9].STATUS = 1;
    // Exactly thirty characters fill the name column, so no dots follow it.
    PLAYER[10].PSEUDO = "A Name Of Thirty Characters!!!";
    fileRoster();
  }
};

TEST_F(RankingsTest, EntriesLineUpInColumns) {
  // Each entry is 62 characters: rank 5, name 30, then "Lev= 3", "  W= 0", "  L= 0" and "
  // S=ALIVE", so the name fills columns 5 to 34 and "Lev" starts at column 35.
  PLAYERLIST();
  EXPECT_EQ(screen.row(0), "");
  EXPECT_EQ(screen.row(1), "Hero Rankings:");
  EXPECT_EQ(screen.cell(0, 1).fore, 5);
  EXPECT_EQ(screen.row(2), "!!!!!!!!!!!!!!");
  EXPECT_EQ(screen.cell(0, 2).fore, 7);
  EXPECT_EQ(screen.row(3), "");
  EXPECT_EQ(screen.row(4), " 1.  HERO 1........................Lev= 3  W= 0  L= 0  S=ALIVE");
  EXPECT_EQ(screen.row(12), " 9.  HERO 9........................Lev=12  W=100  L= 3  S=SLAIN");
  EXPECT_EQ(screen.row(13), "10.  A Name Of Thirty Characters!!!Lev= 3  W= 0  L= 0  S=ALIVE");
  EXPECT_EQ(screen.row(14), "11.  HERO 11.......................Lev= 3  W= 0  L= 0  S=ALIVE");
  for (int x : {0, 1, 2, 4}) {
    EXPECT_EQ(screen.cell(x, 13).fore, 5) << "rank column " << x + 1;
  }
  EXPECT_EQ(screen.cell(5, 13).fore, 11);
  EXPECT_EQ(screen.cell(34, 13).fore, 11);
  EXPECT_EQ(screen.cell(35, 13).fore, 9);
  // The last entry ends with a blank, not a line end, and nothing waits for a key.
  EXPECT_EQ(screen.cursorY(), 14);
  EXPECT_EQ(screen.cursorX(), 63);
  EXPECT_EQ(screen.keyWaits(), 0);
}

TEST_F(RankingsTest, StopKeyLeavesTheRestUnshown) {
  // A key waiting before the list starts stops it: the key is used up and the second entry never
  // appears.
  screen.typeAhead(" ");
  PLAYERLIST();
  EXPECT_EQ(screen.keysLeft(), 0u);
  EXPECT_EQ(screen.transcript().find(" 2.  "), std::string::npos);
  EXPECT_FALSE(HANGUP);
}

TEST_F(RankingsTest, RankedAgainFirstAndTheCallerFollowsItsHero) {
  // The caller's hero is 11; with 5000 experience it sorts to first, and B must move with it to
  // index 1.
  B = 11;
  PLAYER[11].EXPERIENCE = 5000;
  PLAYERLIST();
  EXPECT_EQ(B, 1);
  EXPECT_EQ(PLAYER[B].NAME, "user11");
  EXPECT_EQ(screen.row(4), " 1.  HERO 11.......................Lev= 3  W= 0  L= 0  S=ALIVE");
  EXPECT_EQ(screen.row(5), " 2.  HERO 1........................Lev= 3  W= 0  L= 0  S=ALIVE");
}

TEST_F(RankingsTest, NewGameDayClearsTheSlainMarkBeforeTheList) {
  // A date file older than the test clock's day starts a new game day, so hero 9's slain mark is
  // cleared before ranking.
  writeFile("data/date.hlw", "12/10/26\n");
  PLAYERLIST();
  EXPECT_EQ(screen.row(12), " 9.  HERO 9........................Lev=12  W=100  L= 3  S=ALIVE");
}
