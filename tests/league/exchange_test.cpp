#include "league/exchange.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kit/door.h"
#include "kit/ending.h"
#include "kit/textfile.h"
#include "league/keys.h"
#include "league/state.h"
#include "tests/league/league_world.h"

namespace fs = std::filesystem;

namespace {
class ExchangeTest : public LeagueWorld {
 protected:
  void SetUp() override {
    LeagueWorld::SetUp();
    makeLeague();
  }

  // Checks and merges TEXT into STATE as board N would; why it was refused, "duplicate",
  // or nothing. The parts left out are in `skipped`.
  std::string apply(int n, const std::string& text, LEAGUESTATE& state, long long now = 100) {
    const LEAGUECONFIG league = config(n);
    CHECKEDPACKET checked;
    std::string fault = CHECKPACKET(league, text, checked);
    skipped = checked.SKIPPED;
    if (fault.empty() && MERGEPACKET(league, checked, state, now, fault) == MERGED::DUPLICATE) {
      return "duplicate";
    }
    return fault;
  }
  std::vector<std::string> skipped;

  std::string packetOf(int board, unsigned long long sequence, double experience = 500) {
    return boardPacket(
        board, sequence,
        stateOf(board, {{"Hero" + std::to_string(board), experience, 2, 0, 0, false}}));
  }

  // The files of a folder, by name.
  static std::vector<std::string> filesIn(const std::string& path) {
    std::vector<std::string> names;
    if (fs::exists(path)) {
      for (const auto& e : fs::directory_iterator(path)) {
        names.push_back(e.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Every way a digest can be wrong as a whole; each is refused and changes nothing.
TEST_F(ExchangeTest, AMembersBoardRefusesEveryBadDigest) {
  const std::string two = packetOf(2, 10);
  const std::string three = packetOf(3, 10);
  const std::string good = digest(5, {packetOf(1, 10), two, three});
  std::string forgedHead = good;
  forgedHead[forgedHead.find("sequence 5") + 9] = '6';
  const std::string membersBody = MEMBERSBODY("Storm League", 5, members());
  const std::string unsignedList = SIGNEDPACKET(membersBody, SIGN(membersBody, secret[2]));
  const std::string badListBody = DIGESTBODY("Storm League", 5, {unsignedList, two});
  struct Case {
    const char* what;
    std::string text;
    std::string why;
  } cases[] = {
      {"a byte changed in the digest", forgedHead, "not signed by the coordinator's key"},
      {"signed by a member's key",
       SIGNEDPACKET(std::string(good.substr(0, good.rfind("signature "))),
                    SIGN(good.substr(0, good.rfind("signature ")), secret[2])),
       "not signed by the coordinator's key"},
      {"a member list signed by another key",
       SIGNEDPACKET(badListBody, SIGN(badListBody, secret[1])),
       "its member list is not signed by the coordinator's key"},
      {"a list without this board", digest(6, {three}, {members()[0], members()[2]}),
       "its member list does not name this board (2, 1:1/2)"},
      {"a board's packet where a digest belongs", two,
       "a board packet where the coordinator's digest was expected"},
      {"malformed", "hello\n", "not a league packet of version 1"},
  };
  for (const Case& c : cases) {
    LEAGUESTATE state;
    EXPECT_EQ(apply(2, c.text, state), c.why) << c.what;
    EXPECT_TRUE(state.BOARDS.empty() && state.MEMBERS.empty()) << c.what;
  }
}

// A bad part costs its own board alone: it keeps what it had, the others are applied.
TEST_F(ExchangeTest, ABadPartIsLeftOutAndTheRestApplied) {
  LEAGUESTATE before;
  ASSERT_EQ(apply(2, digest(5, {packetOf(1, 10, 100), packetOf(3, 10, 300)}), before), "");
  const std::string one = packetOf(1, 11, 111);
  // The coordinator, or anyone with its key, alters a board's heroes.
  std::string altered = packetOf(3, 11, 333);
  altered[altered.find("hero 333 ") + 5] = '9';
  BOARDSTATE chatty = stateOf(3, {{"Hero3", 333, 2, 0, 0, false}}, {"1", "2", "3", "4", "5"});
  struct Case {
    const char* what;
    std::vector<std::string> parts;
    std::string why;
  } cases[] = {
      {"a byte changed", {one, altered}, "part 3: not signed by board 3's key"},
      {"a board posing as another",
       {one, boardPacket(2, 11, stateOf(3, {{"Impostor", 9e9, 99, 99, 0, false}}))},
       "part 3: not signed by board 3's key"},
      {"more than four news lines",
       {one, boardPacket(3, 11, chatty)},
       "part 3: more than 4 news lines"},
      {"a board the list does not name",
       {one, boardPacket(2, 11, stateOf(9, {}))},
       "part 3: from board 9, not a member of the league"},
      {"a board twice", {one, packetOf(1, 12, 999)}, "part 3: board 1 a second time"},
      {"not a packet", {one, "hello\n"}, "part 3: not a league packet of version 1"},
  };
  for (const Case& c : cases) {
    LEAGUESTATE state = before;
    EXPECT_EQ(apply(2, digest(6, c.parts), state), "") << c.what;
    EXPECT_EQ(skipped, std::vector<std::string>{c.why}) << c.what;
    EXPECT_EQ(state.DIGEST, 6u) << c.what;
    EXPECT_NE(state.BOARDS[1].find("hero 111 "), std::string::npos) << c.what;
    EXPECT_EQ(state.BOARDS[3], before.BOARDS[3]) << c.what;
  }
}

TEST_F(ExchangeTest, TheCoordinatorRefusesEveryBadMembersPacket) {
  std::string forged = packetOf(2, 10);
  forged[forged.find("Hero2")] = 'Z';
  std::string oversized = boardPacket(2, 10, stateOf(2, {}, {std::string(60, 'n')}));
  oversized.insert(oversized.find("news "), std::string(BOARDPACKETMAX, 'x') + "\n");
  struct Case {
    const char* what;
    std::string text;
    std::string why;
  } cases[] = {
      {"a byte changed", forged, "not signed by board 2's key"},
      {"an unknown key", boardPacket(1, 10, stateOf(2, {})), "not signed by board 2's key"},
      {"a board posing as another", boardPacket(3, 10, stateOf(2, {})),
       "not signed by board 2's key"},
      {"a board not in the league", boardPacket(2, 10, stateOf(8, {})),
       "from board 8, not a member of the league"},
      {"another league", boardPacket(2, 10, stateOf(2, {}), "Other League"),
       "of another league, \"Other League\""},
      {"oversized", oversized, "larger than 16384 bytes"},
      {"the coordinator's own", boardPacket(1, 10, stateOf(1, {})), "from this board itself"},
  };
  for (const Case& c : cases) {
    LEAGUESTATE state;
    EXPECT_EQ(apply(1, c.text, state), c.why) << c.what;
    EXPECT_TRUE(state.BOARDS.empty()) << c.what;
  }
}

// A board's part is replaced whole by a newer one only: the same packets applied again,
// late or out of order change nothing more than the newest did.
TEST_F(ExchangeTest, MergingKeepsTheNewestOfEveryBoard) {
  LEAGUESTATE state;
  ASSERT_EQ(apply(2, digest(5, {packetOf(1, 10, 100), packetOf(2, 10), packetOf(3, 10, 300)}),
                  state, 1000),
            "");
  EXPECT_EQ(state.DIGEST, 5u);
  EXPECT_EQ(state.BOARDS.size(), 2u) << "this board's own part is not kept";
  // A newer digest with an older part of board 1 and a newer of board 3.
  ASSERT_EQ(apply(2, digest(7, {packetOf(1, 9, 111), packetOf(3, 11, 333)}), state, 2000), "");
  const LEAGUESTATE after = state;
  EXPECT_NE(state.BOARDS[1].find("hero 100 "), std::string::npos);
  EXPECT_EQ(state.HEARD[1], 1000);
  EXPECT_NE(state.BOARDS[3].find("hero 333 "), std::string::npos);
  EXPECT_EQ(state.HEARD[3], 2000);
  // The same digest again is a copy; another of the same number, and an older one, are
  // refused; nothing changed.
  EXPECT_EQ(apply(2, digest(7, {packetOf(1, 9, 111), packetOf(3, 11, 333)}), state), "duplicate");
  EXPECT_EQ(apply(2, digest(7, {packetOf(3, 12, 999)}), state),
            "not newer than the digest applied (sequence 7)");
  EXPECT_EQ(apply(2, digest(6, {packetOf(3, 12, 999)}), state),
            "not newer than the digest applied (sequence 7)");
  EXPECT_EQ(state.BOARDS, after.BOARDS);
  // A board the coordinator no longer lists leaves the league.
  ASSERT_EQ(apply(2, digest(8, {}, {members()[0], members()[1]}), state), "");
  EXPECT_EQ(state.BOARDS.size(), 1u);
  EXPECT_FALSE(state.HEARD.contains(3));

  LEAGUESTATE hub;
  EXPECT_EQ(apply(1, packetOf(2, 10), hub), "");
  EXPECT_EQ(apply(1, packetOf(2, 10), hub), "duplicate");
  EXPECT_EQ(apply(1, packetOf(2, 10, 501), hub),
            "not newer than board 2's packet applied (sequence 10)");
  EXPECT_EQ(apply(1, packetOf(2, 9), hub), "not newer than board 2's packet applied (sequence 10)");
  EXPECT_EQ(apply(1, packetOf(2, 11, 777), hub), "");
  EXPECT_NE(hub.BOARDS[2].find("hero 777 "), std::string::npos);
}

TEST_F(ExchangeTest, TheStateReadsBackAsSaved) {
  LEAGUESTATE state;
  ASSERT_EQ(apply(2, digest(5, {packetOf(1, 10), packetOf(3, 10)}), state), "");
  SAVESTATE(absolute(2), state);
  const LEAGUESTATE back = READSTATE(absolute(2));
  EXPECT_EQ(back.DIGEST, 5u);
  EXPECT_EQ(back.MEMBERS, state.MEMBERS);
  EXPECT_EQ(back.BOARDS, state.BOARDS);
  EXPECT_EQ(back.HEARD, state.HEARD);
  const std::vector<LEAGUEBOARD> boards = OTHERBOARDS(config(2), back);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].NAME, "Hub of Storms");
  EXPECT_EQ(boards[1].STATE.HEROES[0].NAME, "Hero3");

  EXPECT_EQ(back.SIGNATURE, state.SIGNATURE);
  EXPECT_EQ(back.SIGNATURE.size(), 128u);

  writeFile(boardFolder(2) + "league/state.txt", "stormhallow-league-state 1\ndigest x\n");
  EXPECT_THROW(READSTATE(absolute(2)), FatalError);
}

// A state saved before the digests' signatures were kept reads as it always did.
TEST_F(ExchangeTest, AnOlderStateReadsWithoutTheDigestsSignature) {
  writeFile(boardFolder(2) + "league/state.txt", "stormhallow-league-state 1\ndigest 5\n");
  const LEAGUESTATE state = READSTATE(absolute(2));
  EXPECT_EQ(state.DIGEST, 5u);
  EXPECT_TRUE(state.SIGNATURE.empty());
}

// What the inbound holds is hostile: names are matched, never used as paths; links and
// odd files are refused; a refused packet is kept aside and the sysop log says why.
TEST_F(ExchangeTest, ImportAppliesGoodPacketsAndSetsAsideTheRest) {
  const std::string in = boardFolder(2) + "in/";
  writeFile(in + "0000000a.shl", digest(5, {packetOf(1, 10), packetOf(3, 10)}));
  writeFile(in + "0000000b.shl", digest(5, {packetOf(1, 11)}));  // a replay of sequence 5
  writeFile(in + "not-ours.pkt", "left for the mailer\n");
  writeFile("secret.txt", "not for the league\n");
  fs::create_symlink(folder + "/secret.txt", in + "0000000c.shl");
  fs::create_directory(in + "0000000d.shl");
  // Over the limit: refused by its size, unread.
  writeFile(in + "0000000e.shl", "");
  fs::resize_file(in + "0000000e.shl", DIGESTMAX + 1);
  std::ostringstream report;
  EXPECT_EQ(IMPORTPACKETS(config(2), report), 1);
  EXPECT_EQ(filesIn(in), std::vector<std::string>{"not-ours.pkt"});
  EXPECT_EQ(filesIn(boardFolder(2) + "league/bad").size(), 4u);
  EXPECT_EQ(readFile("secret.txt"), "not for the league\n");
  const std::string log = readFile(boardFolder(2) + "text/sysop.log");
  EXPECT_NE(log.find("   League packet 0000000b.shl refused, kept as league/bad/"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(": not newer than the digest applied (sequence 5)\n"), std::string::npos);
  EXPECT_NE(log.find("0000000c.shl refused, kept as league/bad/"), std::string::npos);
  EXPECT_NE(log.find(": not a plain file\n"), std::string::npos);
  EXPECT_NE(log.find("0000000e.shl refused, kept as league/bad/"), std::string::npos);
  EXPECT_NE(log.find(": larger than 33554432 bytes\n"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
  EXPECT_EQ(READSTATE(absolute(2)).BOARDS.size(), 2u);
}

// A mailer may bring the same packet twice, or a killed import leave it: the copy of what
// was applied goes, quietly, and the step is done.
TEST_F(ExchangeTest, ACopyOfThePacketAppliedIsRemovedAndDone) {
  const std::string in = boardFolder(2) + "in/";
  const std::string text = digest(5, {packetOf(1, 10), packetOf(3, 10)});
  writeFile(in + "0000000a.shl", text);
  std::ostringstream report;
  ASSERT_EQ(IMPORTPACKETS(config(2), report), 0) << report.str();
  const std::string state = readFile(boardFolder(2) + "league/state.txt");
  writeFile(in + "0000000b.shl", text);
  report.str("");
  EXPECT_EQ(IMPORTPACKETS(config(2), report), 0);
  EXPECT_EQ(report.str(),
            "League packet 0000000b.shl removed: a copy of the one applied\n"
            "Applied 0 league packets, refused 0, removed 1 copy of a packet applied.\n");
  EXPECT_TRUE(filesIn(in).empty());
  EXPECT_FALSE(exists(boardFolder(2) + "league/bad"));
  EXPECT_EQ(readFile(boardFolder(2) + "league/state.txt"), state);
  EXPECT_EQ(readFile(boardFolder(2) + "text/sysop.log"),
            "   League packet 0000000b.shl removed: a copy of the one applied\n");

  // The coordinator takes a member's packet twice the same way.
  const std::string packet = packetOf(2, 10);
  writeFile(boardFolder(1) + "in/0000000a.shl", packet);
  writeFile(boardFolder(1) + "in/0000000b.shl", packet);
  report.str("");
  EXPECT_EQ(IMPORTPACKETS(config(1), report), 0);
  EXPECT_NE(report.str().find("Applied 1 league packet, refused 0, removed 1 copy"),
            std::string::npos)
      << report.str();
  EXPECT_TRUE(filesIn(boardFolder(1) + "in").empty());
}

TEST_F(ExchangeTest, ImportLeavesOutABadPartAndTellsIt) {
  const std::string in = boardFolder(2) + "in/";
  BOARDSTATE chatty = stateOf(3, {{"Hero3", 333, 2, 0, 0, false}}, {"1", "2", "3", "4", "5"});
  writeFile(in + "0000000a.shl", digest(5, {packetOf(1, 10), boardPacket(3, 10, chatty)}));
  std::ostringstream report;
  EXPECT_EQ(IMPORTPACKETS(config(2), report), 0);
  const std::string line =
      "League packet 0000000a.shl, part 3: more than 4 news lines; that board's part left out";
  EXPECT_EQ(report.str(), line + "\nApplied 1 league packet, refused 0.\n");
  EXPECT_EQ(readFile(boardFolder(2) + "text/sysop.log"), "   " + line + "\n");
  const LEAGUESTATE state = READSTATE(absolute(2));
  EXPECT_EQ(state.DIGEST, 5u);
  EXPECT_TRUE(state.BOARDS.contains(1));
  EXPECT_FALSE(state.BOARDS.contains(3));
}

// A broken state is kept aside under the time it was found, told once, and the league is
// rebuilt from the next packet, on a member's board and on the coordinator's.
TEST_F(ExchangeTest, ABrokenStateIsSetAsideAndRebuilt) {
  const std::string broken = "stormhallow-league-state 1\ndigest 9\nboard 1 2\n";
  for (int n : {2, 1}) {
    writeFile(boardFolder(n) + "league/state.txt", broken);
    writeFile(boardFolder(n) + "in/0000000a.shl",
              n == 1 ? packetOf(2, 10) : digest(5, {packetOf(1, 10), packetOf(3, 10)}));
    std::ostringstream report;
    EXPECT_EQ(IMPORTPACKETS(config(n), report), 0) << report.str();
    std::vector<std::string> aside;
    for (const std::string& name : filesIn(boardFolder(n) + "league")) {
      if (name.starts_with("state-broken-")) {
        aside.push_back(name);
      }
    }
    ASSERT_EQ(aside.size(), 1u) << "board " << n;
    // The time it was found: 20261213T070102Z.
    EXPECT_EQ(aside[0].size(), std::string("state-broken-20261213T070102Z.txt").size());
    EXPECT_EQ(readFile(boardFolder(n) + "league/" + aside[0]), broken);
    const std::string log = readFile(boardFolder(n) + "text/sysop.log");
    EXPECT_EQ(log, "   League state " + absolute(n) +
                       "league/state.txt, line 3: expected \"board\" and 3 numbers: set aside as "
                       "league/" +
                       aside[0] + "; the league is rebuilt from the packets that come next\n");
    const LEAGUESTATE state = READSTATE(absolute(n));
    EXPECT_EQ(state.BOARDS.size(), n == 1 ? 1u : 2u) << "board " << n;
  }
}

// The hub forwards only what a member takes: a member whose key changed since its packet
// came is left out of the digest until it sends one signed with its new key.
TEST_F(ExchangeTest, TheHubNeverForwardsAPartAMemberWouldRefuse) {
  std::ostringstream report;
  writeFile(boardFolder(1) + "in/0000000a.shl", packetOf(2, 10));
  writeFile(boardFolder(1) + "in/0000000b.shl", packetOf(3, 10));
  ASSERT_EQ(IMPORTPACKETS(config(1), report), 0) << report.str();
  std::string fault;
  key[3] = MAKEKEY(boardFolder(3) + "league/new.key", fault);
  writeLeagueIni(1, "");
  report.str("");
  ASSERT_EQ(RUNHUB(config(1), report), 0) << report.str();
  EXPECT_NE(report.str().find("Board 3's part left out of the digest: not signed by board 3's "
                              "key\n"),
            std::string::npos)
      << report.str();
  const std::vector<std::string> out = filesIn(boardFolder(1) + "league/out");
  ASSERT_EQ(out.size(), 1u);
  const std::string sent = readFile(boardFolder(1) + "league/out/" + out[0]);
  CHECKEDPACKET checked;
  ASSERT_EQ(CHECKPACKET(config(2), sent, checked), "");
  EXPECT_TRUE(checked.SKIPPED.empty());
  ASSERT_EQ(checked.BOARDS.size(), 2u);
  EXPECT_EQ(checked.BOARDS[0].BOARD.BOARD, 1);
  EXPECT_EQ(checked.BOARDS[1].BOARD.BOARD, 2);
}

// A whole round without a mailer: the members export, their packets reach the hub, the
// hub's digest reaches them, and every board knows every other.
TEST_F(ExchangeTest, ARoundGivesEveryBoardEveryOther) {
  std::ostringstream report;
  auto carry = [&](int from, const std::string& flow, int to) {
    TextFile f;
    ASSERT_TRUE(f.open(boardFolder(from) + "out/" + flow)) << flow << report.str();
    std::string line = f.readLine(std::string::npos);
    if (line.starts_with('^')) {
      line.erase(0, 1);
    }
    fs::copy_file(line, boardFolder(to) + "in/" + fs::path(line).filename().string());
  };
  ASSERT_EQ(EXPORTBOARD(config(2), report), 0) << report.str();
  ASSERT_EQ(EXPORTBOARD(config(3), report), 0) << report.str();
  carry(2, "00010001.flo", 1);
  carry(3, "00010001.flo", 1);
  ASSERT_EQ(RUNHUB(config(1), report), 0) << report.str();
  carry(1, "00010002.hlo", 2);
  carry(1, "00010003.hlo", 3);
  ASSERT_EQ(IMPORTPACKETS(config(2), report), 0) << report.str();
  ASSERT_EQ(IMPORTPACKETS(config(3), report), 0) << report.str();
  for (int n = 1; n <= 3; ++n) {
    const std::vector<LEAGUEBOARD> boards = OTHERBOARDS(config(n), READSTATE(absolute(n)));
    ASSERT_EQ(boards.size(), 2u) << "board " << n;
    for (const LEAGUEBOARD& b : boards) {
      EXPECT_EQ(b.STATE.HEROES[0].NAME, "Ann" + std::to_string(b.STATE.BOARD));
      EXPECT_EQ(b.STATE.NEWS[0], "News of board " + std::to_string(b.STATE.BOARD) + ".");
      EXPECT_EQ(b.NAME, kNames[b.STATE.BOARD]);
    }
  }
  // A second export replaces the first in the flow file, and the first is gone.
  ASSERT_EQ(EXPORTBOARD(config(2), report), 0);
  EXPECT_EQ(filesIn(boardFolder(2) + "league/out").size(), 1u);
  const std::string flow = readFile(boardFolder(2) + "out/00010001.flo");
  EXPECT_EQ(std::count(flow.begin(), flow.end(), '\n'), 1) << flow;
  EXPECT_EQ(EXPORTBOARD(config(1), report), 1);
  EXPECT_EQ(RUNHUB(config(2), report), 1);
}
}  // namespace
