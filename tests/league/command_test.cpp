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
  EXPECT_NE(out.find("usage: stormhallow-league FOLDER keygen|pubkey|export|import|hub|status"),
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

// The half to send the coordinator, alone, as keygen printed it.
TEST_F(CommandTest, PubkeyPrintsThePublicKeyAlone) {
  EXPECT_EQ(run({".", "pubkey"}), 1);
  EXPECT_NE(err.find("league/board.key: cannot be opened"), std::string::npos) << err;
  ASSERT_EQ(run({".", "keygen"}), 0) << err;
  const std::string made = out.substr(out.rfind(":\n") + 2);
  EXPECT_EQ(run({".", "pubkey"}), 0) << err;
  EXPECT_EQ(out, made);
  EXPECT_EQ(out.size(), 65u);
}

// A misspelt mailer's folder is told with its line, and never made.
TEST_F(CommandTest, AMissingMailersFolderIsToldAndNotMade) {
  makeLeague();
  writeLeagueIni(2, "");
  std::string ini = readFile(boardFolder(2) + "league.ini");
  ini.replace(ini.find("outbound = out"), 14, "outbound = outbx");
  ini.replace(ini.find("inbound = in"), 12, "inbound = inx");
  writeFile(boardFolder(2) + "league.ini", ini);
  const std::string file = absolute(2) + "league.ini";
  for (const char* command : {"export", "import", "status"}) {
    EXPECT_EQ(run({boardFolder(2), command}), 2) << command;
    EXPECT_EQ(err, file + ", line 7: expected the mailer's outbound folder, found no " +
                       absolute(2) + "outbx (No such file or directory)\n" + file +
                       ", line 8: expected the mailer's inbound folder, found no " + absolute(2) +
                       "inx (No such file or directory)\n")
        << command;
  }
  EXPECT_FALSE(exists(boardFolder(2) + "outbx"));
  EXPECT_FALSE(exists(boardFolder(2) + "inx"));
  EXPECT_FALSE(exists(boardFolder(2) + "league/out"));
}

TEST_F(CommandTest, StatusTellsTheMembersAndThePackets) {
  makeLeague();
  EXPECT_EQ(run({boardFolder(2), "export"}), 0) << err;
  EXPECT_EQ(run({boardFolder(3), "export"}), 0) << err;
  std::filesystem::copy(boardFolder(2) + "league/out", boardFolder(1) + "in");
  writeFile(boardFolder(1) + "in/0badbad0.shl", "forged\n");
  // A flag a killed export of ours left, with a process id no process has now.
  writeFile(boardFolder(1) + "out/00010003.bsy", "999999999\nstormhallow-league\n");
  EXPECT_EQ(run({boardFolder(1), "hub"}), 1);
  EXPECT_NE(out.find("League packet 0badbad0.shl refused, kept as league/bad/"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Stale busy flag removed: " + absolute(1) +
                     "out/00010003.bsy: made by stormhallow-league, process 999999999"),
            std::string::npos)
      << out;
  writeFile(boardFolder(1) + "out/00010003.bsy", "999999999\nstormhallow-league\n");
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
                     "send: 1:1/2 1:1/3\nBusy flags in the outbound: 1\n  " +
                     absolute(1) +
                     "out/00010003.bsy: made by stormhallow-league, process 999999999, which has "
                     "ended; untouched for "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("; stale: the next export or hub removes it\nPackets refused, in "
                     "league/bad/: 1\n"),
            std::string::npos)
      << out;
  // Only what import would read is waiting: not the mailer's folders and files beside it.
  std::filesystem::create_directories(boardFolder(2) + "in/insecure");
  writeFile(boardFolder(2) + "in/insecure/0000000a.shl", "");
  writeFile(boardFolder(2) + "in/0000000b.hr", "");
  writeFile(boardFolder(2) + "in/mail.pkt", "");
  writeFile(boardFolder(2) + "in/0000000c.shl", "");
  EXPECT_EQ(run({boardFolder(2), "status"}), 0) << err;
  EXPECT_NE(out.find("No digest applied yet.\nMembers: not known before the coordinator's first "
                     "digest is imported\nPackets waiting in the inbound: 1\n"),
            std::string::npos)
      << out;
  // A broken state is told; the file is left for a visit or an import to set aside.
  const std::string broken = "stormhallow-league-state 1\ndigest x\n";
  writeFile(boardFolder(2) + "league/state.txt", broken);
  EXPECT_EQ(run({boardFolder(2), "status"}), 0) << err;
  EXPECT_NE(out.find("League state " + absolute(2) +
                     "league/state.txt, line 2: expected \"digest\" and a number: a visit or the "
                     "next packet imported sets it aside, and the league is rebuilt from the "
                     "packets that come next.\nNo digest applied yet.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(readFile(boardFolder(2) + "league/state.txt"), broken);
}
}  // namespace
