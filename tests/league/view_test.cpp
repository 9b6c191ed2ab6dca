#include "league/view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "league/exchange.h"
#include "league/state.h"
#include "tests/league/league_world.h"

namespace {
int rowIn(const ScreenModel& screen, std::string_view text) {
  for (int y = 0; y < 25; ++y) {
    if (screen.row(y).find(text) != std::string::npos) {
      return y;
    }
  }
  return -1;
}

// A visit on board 2 of the league, in the test folder itself.
class ViewTest : public LeagueWorld {
 protected:
  void SetUp() override {
    LeagueWorld::SetUp();
    installGame(rosterFile({{"Tess", 900, 3, 4, 1}, {"Grim", 90}}));
    for (int n = 1; n <= kBoards; ++n) {
      std::string fault;
      key[n] = MAKEKEY(folder + "/key" + std::to_string(n), fault);
      secret[n] = READKEY(folder + "/key" + std::to_string(n), fault);
    }
  }

  // Board 2's league.ini, and the digest of boards 1 and 3 applied; the boards' names as
  // the member list gives them, board 2's as its league.ini does.
  void joinLeague(const std::vector<std::string>& news1 = {"Dragons seen in the north."},
                  const std::vector<std::string>& names = {kNames[1], kNames[2], kNames[3]},
                  double hubertsWins = 2) {
    writeFile("league.ini", "league = Storm League\nboard = 2\nname = " + names[1] +
                                "\naddress = 1:1/2\ncoordinator = 1:1/1\ncoordinator key = " +
                                key[1] + "\noutbound = out\ninbound = in\n");
    std::vector<LEAGUEMEMBER> list = members();
    for (std::size_t n = 0; n < list.size(); ++n) {
      list[n].NAME = names[n];
    }
    const std::string one =
        boardPacket(1, 10,
                    stateOf(1,
                            {{"Hubert", 9000, 9, static_cast<long>(hubertsWins), 0, false},
                             {"Hilda", 100, 1, 0, 0, true}},
                            news1));
    const std::string three = boardPacket(3, 10,
                                          stateOf(3,
                                                  {{"Lantern\x1b[2J"
                                                    "Lad",
                                                    4000, 4, 1, 1, false}},
                                                  {"", "Calm seas.", "", ""}));
    LEAGUECONFIG league;
    std::vector<std::string> faults;
    ASSERT_EQ(READLEAGUE(folder, league, faults), LEAGUEFILE::READY);
    CHECKEDPACKET checked;
    const std::string text = digest(5, {one, three}, list);
    ASSERT_EQ(CHECKPACKET(league, text, checked), "");
    LEAGUESTATE state;
    std::string why;
    ASSERT_EQ(MERGEPACKET(league, checked, state, 100, why), MERGED::APPLIED) << why;
    std::filesystem::create_directory("league");
    SAVESTATE(folder + "/", state);
  }
};

TEST_F(ViewTest, TheLeaguesRankingsListEveryBoardsHeroesBestFirst) {
  joinLeague();
  screen.type("  I");
  snapshotKey('Q');
  EXPECT_EQ(visit("Tess"), 0);
  EXPECT_EQ(snapshot.row(1), "League Rankings: Storm League");
  // This board's heroes as they are now: Tess's defeat mark went with her login.
  const std::vector<std::string> expected = {
      " 1.  Hubert........................Lev= 9  W= 2  L= 0  S=ALIVE  Hub of Storms",
      " 2.  Lantern[2JLad.................Lev= 4  W= 1  L= 1  S=ALIVE  Blue Lantern",
      " 3.  Tess..........................Lev= 1  W= 4  L= 1  S=ALIVE  Rusty Anchor",
      " 4.  Hilda.........................Lev= 1  W= 0  L= 0  S=SLAIN  Hub of Storms",
      " 5.  Grim..........................Lev= 1  W= 0  L= 0  S=ALIVE  Rusty Anchor",
      "",
      "Command (?):",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(snapshot.row(4 + static_cast<int>(i)), expected[i]);
  }
}

TEST_F(ViewTest, TheNewsShowsTheOtherBoardsNewsUnderTheBoardsOwn) {
  joinLeague();
  screen.type("  E");
  snapshotKey('N');
  EXPECT_EQ(visit("Tess"), 0);
  const int own = rowIn(snapshot, "The bridge at Karn is open again.");
  const int other = rowIn(snapshot, "News from Hub of Storms:");
  ASSERT_GE(own, 0);
  EXPECT_GT(other, own);
  EXPECT_EQ(snapshot.row(other + 1), "Dragons seen in the north.");
  EXPECT_EQ(snapshot.row(other + 2), "News from Blue Lantern:");
  EXPECT_EQ(snapshot.row(other + 3), "");
  EXPECT_EQ(snapshot.row(other + 4), "Calm seas.");
  EXPECT_EQ(snapshot.row(other + 5), "");
  EXPECT_EQ(snapshot.row(other + 6), "");
  EXPECT_EQ(snapshot.row(other + 7), "");
  EXPECT_EQ(snapshot.row(other + 8), "Do you wish to enter a News Bulletin?");
}

// Without league.ini the key is no command: the prompt waits on for the next key.
TEST_F(ViewTest, WithoutALeagueTheKeyIsNoCommand) {
  screen.type("  I");
  snapshotKey('Q');
  EXPECT_EQ(visit("Tess"), 0);
  EXPECT_LT(rowIn(snapshot, "League"), 0);
  EXPECT_EQ(snapshot.row(snapshot.cursorY()), "Command (?):");
  EXPECT_EQ(timesWritten("Command (?): "), 1);
}

TEST_F(ViewTest, TheMenuTellsTheLeaguesKeyOnlyInALeague) {
  writeFile("text/menu.hlw", "The menu.\n");
  screen.type("  ?");
  snapshotKey('Q');
  EXPECT_EQ(visit("Tess"), 0);
  EXPECT_LT(rowIn(snapshot, "[I]"), 0);
  joinLeague();
  screen.type("  ?");
  snapshotKey('Q');
  EXPECT_EQ(visit("Tess"), 0);
  EXPECT_GT(rowIn(snapshot, "  [I] The league's rankings, every board's heroes"),
            rowIn(snapshot, "The menu."));
}

// Every entry stays on its line of 79 columns, whatever its board's name: the name is cut
// to what the entry leaves.
TEST_F(ViewTest, ALongBoardNameNeverWrapsAnEntry) {
  joinLeague({}, {"Storm Hall of the Northern Sea", "Rusty Anchor Tavern", "Blue Lantern Co"}, 100);
  screen.type("  I");
  snapshotKey('Q');
  EXPECT_EQ(visit("Tess"), 0);
  const std::vector<std::string> expected = {
      " 1.  Hubert........................Lev= 9  W=100  L= 0  S=ALIVE  Storm Hall of",
      " 2.  Lantern[2JLad.................Lev= 4  W= 1  L= 1  S=ALIVE  Blue Lantern C",
      " 3.  Tess..........................Lev= 1  W= 4  L= 1  S=ALIVE  Rusty Anchor T",
      " 4.  Hilda.........................Lev= 1  W= 0  L= 0  S=SLAIN  Storm Hall of",
      " 5.  Grim..........................Lev= 1  W= 0  L= 0  S=ALIVE  Rusty Anchor T",
      "",
      "Command (?):",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(snapshot.row(4 + static_cast<int>(i)), expected[i]);
  }
}

// A broken state is set aside at once, told once, and the league shows no other board
// until the next digest; the visit goes on.
TEST_F(ViewTest, AStateThatCannotBeReadIsSetAsideAndTheVisitGoesOn) {
  joinLeague();
  writeFile("league/state.txt", "stormhallow-league-state 1\ndigest 5\nboard 1 2\n");
  EXPECT_EQ(visit("Tess", "  IQY"), 0);
  const std::string log = sysopLog();
  const std::string told =
      "   League state league/state.txt, line 3: expected \"board\" and 3 numbers: set aside as "
      "league/state-broken-";
  EXPECT_EQ(log.find(told), 0u) << log;
  EXPECT_EQ(log.find(told, 1), std::string::npos) << log;
  EXPECT_NE(log.find(".txt; the league is rebuilt from the packets that come next\n"),
            std::string::npos);
  EXPECT_FALSE(exists("league/state.txt"));
  screen.type("  I");
  snapshotKey('Q');
  EXPECT_EQ(visit("Tess"), 0);
  EXPECT_EQ(sysopLog().find("League", log.size()), std::string::npos) << sysopLog();
  EXPECT_EQ(snapshot.row(4),
            " 1.  Tess..........................Lev= 1  W= 4  L= 1  S=ALIVE  Rusty Anchor");
  EXPECT_LT(rowIn(snapshot, "Hubert"), 0);
}

// A league.ini with faults: the visit plays without the league, and the sysop log says
// so once a visit, however often the visit would show the league.
TEST_F(ViewTest, AFaultyLeagueFileIsToldOnceAVisit) {
  joinLeague();
  std::string ini = readFile("league.ini");
  ini.replace(ini.find("board = 2"), 9, "board = x");
  writeFile("league.ini", ini + "colour = blue\n");
  writeFile("text/menu.hlw", "The menu.\n");
  const std::string line =
      "   The league is not played: league.ini, line 2: expected a board number from 1 to "
      "65535, found \"x\" (and 1 more: stormhallow-check lists them)\n";
  EXPECT_EQ(visit("Tess", "  EN?IQY"), 0);
  EXPECT_EQ(sysopLog(), line + "   #*#*# Tess Played Stormhallow.\n");
  EXPECT_FALSE(wrote("News from"));
  EXPECT_EQ(visit("Tess", "  QY"), 0);
  EXPECT_EQ(sysopLog(), line + "   #*#*# Tess Played Stormhallow.\n" + line +
                            "   #*#*# Tess Played Stormhallow.\n");
}
}  // namespace
