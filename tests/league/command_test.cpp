#include "league/command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "league/keys.h"
#include "tests/league/league_world.h"
#include "tests/support/board_user.h"

namespace {
class CommandTest : public LeagueWorld {
 protected:
  // Runs stormhallow-league with these arguments; its exit status, what it said in out and err.
  int run(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"stormhallow-league"};
    for (const std::string& a : args) {
      argv.push_back(a.c_str());
    }
    std::ostringstream o, e;
    // The command works in the game folder; the test goes on in its own.
    const std::filesystem::path here = std::filesystem::current_path();
    const int status = LEAGUECOMMAND(static_cast<int>(argv.size()), argv.data(), o, e);
    std::filesystem::current_path(here);
    out = o.str();
    err = e.str();
    return status;
  }
  std::string out, err;
};

TEST_F(CommandTest, BadUsageIsStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"."}, {".", "dance"}, {".", "status", "extra"}, {"/no/such/folder", "status"}};
  for (const auto& args : cases) {
    EXPECT_EQ(run(args), 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(err.empty());
  }
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_EQ(out.rfind("stormhallow-league 2.0", 0), 0u) << out;
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_NE(out.find("usage: stormhallow-league FOLDER keygen|export|import|hub|status"),
            std::string::npos);
}

TEST_F(CommandTest, AFolderWithoutALeagueOrWithFaultsIsStatusTwo) {
  EXPECT_EQ(run({".", "status"}), 2);
  EXPECT_EQ(err, folder + "/league.ini: not found; this game folder plays in no league\n");
  writeFile("league.ini", "league = L\nboard = x\naddress = 1\n");
  EXPECT_EQ(run({".", "import"}), 2);
  // Every fault at once.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 7) << err;
  EXPECT_NE(err.find("league.ini, line 2: expected a board number"), std::string::npos);
  EXPECT_NE(err.find("league.ini, line 3: expected an FTN address"), std::string::npos);
}

TEST_F(CommandTest, KeygenKeepsTheSecretToItsOwnerAndNeverOverwritesIt) {
  ::umask(0);
  EXPECT_EQ(run({".", "keygen"}), 0) << err;
  ::umask(022);
  struct stat st {};
  ASSERT_EQ(::stat("league/board.key", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string made = readFile("league/board.key");
  EXPECT_NE(out.find("Public key, for the coordinator's member list:\n"), std::string::npos);
  EXPECT_EQ(run({".", "keygen"}), 1);
  EXPECT_EQ(err, folder + "/league/board.key: a key is there already; it is kept\n");
  EXPECT_EQ(readFile("league/board.key"), made);
}

// A sysop makes the key as root in the board's folder: the board's user, who runs the
// league's steps, can read it, and nobody else; a key it cannot read says so.
TEST_F(CommandTest, KeygenAsRootGivesTheKeyToTheFoldersOwner) {
  if (!RUNNINGASROOT()) {
    GTEST_SKIP() << "giving files away needs root";
  }
  GIVETOBOARD(folder);
  EXPECT_EQ(run({".", "keygen"}), 0) << err;
  const std::string board = std::to_string(kBoardUid) + ":" + std::to_string(kBoardGid);
  EXPECT_EQ(OWNEROF("league"), board);
  EXPECT_EQ(OWNEROF("league/board.key"), board);
  struct stat st {};
  ASSERT_EQ(::stat("league/board.key", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(ASBOARDUSER([] {
    std::string fault;
    return !READKEY("league/board.key", fault).empty();
  }));
  // As a command run as root once left it: there, but not the board's to read.
  ::chown("league/board.key", 0, 0);
  EXPECT_TRUE(ASBOARDUSER([] {
    std::string fault;
    return READKEY("league/board.key", fault).empty() &&
           fault == "league/board.key: cannot be read: Permission denied";
  }));
  std::string fault;
  EXPECT_EQ(READKEY("league/none.key", fault), "");
  EXPECT_EQ(fault,
            "league/none.key: cannot be opened (No such file or directory); make one with keygen");
}

TEST_F(CommandTest, StatusTellsTheMembersAndThePackets) {
  makeLeague();
  EXPECT_EQ(run({boardFolder(2), "export"}), 0) << err;
  EXPECT_EQ(run({boardFolder(3), "export"}), 0) << err;
  std::filesystem::copy(boardFolder(2) + "league/out", boardFolder(1) + "in");
  writeFile(boardFolder(1) + "in/0badbad0.shl", "forged\n");
  EXPECT_EQ(run({boardFolder(1), "hub"}), 1);
  EXPECT_NE(out.find("League packet 0badbad0.shl refused, kept as league/bad/"), std::string::npos)
      << out;
  EXPECT_EQ(run({boardFolder(1), "status"}), 0) << err;
  EXPECT_NE(out.find("League \"Storm League\": this board is 1, \"Hub of Storms\", at 1:1/1; the "
                     "coordinator is at 1:1/1 (this board).\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Members: 3\n  1  1:1/1  Hub of Storms: this board\n  2  1:1/2  Rusty "
                     "Anchor: last heard from "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(", game day 12/11/26, 2 heroes\n  3  1:1/3  Blue Lantern: never heard from\n"
                     "Packets waiting in the inbound: 0\nPackets waiting for the mailer to "
                     "send: 1:1/2 1:1/3\nPackets refused, in league/bad/: 1\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(run({boardFolder(2), "status"}), 0) << err;
  EXPECT_NE(out.find("No digest applied yet.\nMembers: not known before the coordinator's first "
                     "digest is imported\n"),
            std::string::npos)
      << out;
}
}  // namespace
