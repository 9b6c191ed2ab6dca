#include "league/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/world.h"

namespace {
class ConfigTest : public WorldTest {};

const std::string kKey(64, 'a');
const std::string kGood =
    "# the Storm League\n"
    "league = Storm League\n"
    "board = 2\n"
    "name = Rusty Anchor\n"
    "address = 21:3/2\n"
    "coordinator = 21:3/1@fsxnet\n"
    "coordinator key = " +
    kKey +
    "\n"
    "outbound = /var/spool/ftn/outbound\n"
    "inbound = in\n";

TEST_F(ConfigTest, AFolderWithoutTheFilePlaysNoLeague) {
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  EXPECT_EQ(READLEAGUE(folder, league, faults), LEAGUEFILE::ABSENT);
  EXPECT_TRUE(faults.empty());
  EXPECT_FALSE(LEAGUEPLAYED(league));
}

TEST_F(ConfigTest, AGoodFileIsReadWithPathsInTheGameFolder) {
  writeFile("league.ini", kGood);
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  ASSERT_EQ(READLEAGUE(folder, league, faults), LEAGUEFILE::READY) << faults[0];
  EXPECT_EQ(league.BOARD, 2);
  EXPECT_EQ(FTNTEXT(league.COORDINATOR), "21:3/1");
  EXPECT_FALSE(league.COORDINATING());
  EXPECT_EQ(league.OUTBOUND, "/var/spool/ftn/outbound");
  EXPECT_EQ(league.INBOUND, folder + "/in");
  EXPECT_EQ(league.KEYFILE, folder + "/league/board.key");
  EXPECT_EQ(league.FLAVOUR, 'f');
  EXPECT_TRUE(LEAGUEPLAYED(league));
}

// Every fault at once, each with its line.
TEST_F(ConfigTest, EveryFaultIsToldWithItsLine) {
  writeFile("league.ini",
            "league = Storm League\n"
            "board = 0\n"
            "name = \x1b[31mRed\n"
            "address = 21:3\n"
            "coordinator key = xyz\n"
            "outbound = out\n"
            "inbound =\n"
            "flavour = urgent\n"
            "colour = blue\n"
            "just words\n"
            "board = 3\n");
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  EXPECT_EQ(READLEAGUE(folder, league, faults), LEAGUEFILE::FAULTY);
  const std::string file = folder + "/league.ini";
  const std::vector<std::string> expected = {
      file + ", line 2: expected a board number from 1 to 65535, found \"0\"",
      file + ", line 3: expected a name of 1 to 30 printable characters, found \"[31mRed\"",
      file +
          ", line 4: expected an FTN address (zone:net/node or zone:net/node.point), found "
          "\"21:3\"",
      file + ", line 5: expected a public key of 64 hex digits, found \"xyz\"",
      file + ", line 7: expected a path after inbound =",
      file + ", line 8: expected the flavour normal, crash, hold or direct, found \"urgent\"",
      file +
          ", line 9: expected one of league, board, name, address, coordinator, coordinator "
          "key, outbound, inbound, key file, sysop log, flavour, member; found \"colour\"",
      file + ", line 10: expected KEY = VALUE, found \"just words\"",
      file + ", line 11: expected board once, found it again",
      file + ": expected a line coordinator = ..., found none",
  };
  EXPECT_EQ(faults, expected);
}

TEST_F(ConfigTest, TheCoordinatorListsEachMemberOnce) {
  writeFile("league.ini",
            "league = L\nboard = 1\nname = Hub\naddress = 1:1/1\n"
            "coordinator = 1:1/1\ncoordinator key = " +
                kKey + "\noutbound = o\ninbound = i\n" + "member = 2 1:1/2 " +
                std::string(64, 'b') + " Two\n" + "member = 2 1:1/3 " + std::string(64, 'c') +
                " Three\n" + "member = 4 1:1/2 " + kKey + " Four\n");
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  EXPECT_EQ(READLEAGUE(folder, league, faults), LEAGUEFILE::FAULTY);
  const std::string file = folder + "/league.ini";
  const std::vector<std::string> expected = {
      file + ", line 10: expected a board number of its own, found 2 again",
      file + ", line 11: expected a public key of its own, found one already listed",
      file + ", line 11: expected an address of its own, found 1:1/2 again",
  };
  EXPECT_EQ(faults, expected);
}

TEST_F(ConfigTest, OnlyTheCoordinatorListsMembers) {
  writeFile("league.ini", kGood + "member = 4 21:3/4 " + std::string(64, 'b') + " Far Away\n");
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  EXPECT_EQ(READLEAGUE(folder, league, faults), LEAGUEFILE::FAULTY);
  EXPECT_EQ(faults, std::vector<std::string>{folder + "/league.ini, line 10: expected member lines "
                                                      "only on the coordinator's board (address "
                                                      "21:3/1)"});
}

TEST_F(ConfigTest, AddressesAreReadAsFtnWritesThem) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  } cases[] = {
      {"1:234/56", true, "1:234/56"},
      {"2:5020/1042.7", true, "2:5020/1042.7"},
      {"21:1/100@fsxnet", true, "21:1/100"},
      {"1:234", false, ""},
      {"0:1/1", false, ""},
      {"1:2/3.", false, ""},
      {"1:/3", false, ""},
      {"1:2/70000", false, ""},
      {"a:b/c", false, ""},
  };
  for (const Case& c : cases) {
    FTNADDRESS a;
    EXPECT_EQ(READFTN(c.text, a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(FTNTEXT(a), c.shown);
    }
  }
}

TEST_F(ConfigTest, TextFromOutsideIsFilteredAsCallersTyping) {
  EXPECT_EQ(CALLERTEXT("Sir\x01"
                       "cRed\x1b[2J\r\nKnight\x7f\xe9",
                       30),
            "SircRed[2JKnight");
  EXPECT_EQ(CALLERTEXT(std::string(50, 'x'), 30), std::string(30, 'x'));
}
}  // namespace
