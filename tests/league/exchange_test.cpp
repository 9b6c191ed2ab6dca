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
#include "league/outbound.h"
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

  // Checks and merges TEXT into STATE as board N would; why it was refused, or nothing.
  std::string apply(int n, const std::string& text, LEAGUESTATE& state, long long now = 100) {
    const LEAGUECONFIG league = config(n);
    CHECKEDPACKET checked;
    std::string fault = CHECKPACKET(league, text, checked);
    return fault.empty() ? MERGEPACKET(league, checked, state, now) : fault;
  }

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

// Every way a packet can be wrong; each is refused and changes nothing.
TEST_F(ExchangeTest, AMembersBoardRefusesEveryBadDigest) {
  const std::string two = packetOf(2, 10);
  const std::string three = packetOf(3, 10);
  const std::string good = digest(5, {packetOf(1, 10), two, three});
  // The coordinator, or anyone with its key, alters a board's heroes.
  std::string alteredThree = three;
  alteredThree[alteredThree.find("hero 500 ") + 5] = '9';
  std::string forgedHead = good;
  forgedHead[forgedHead.find("sequence 5") + 9] = '6';
  // Board 2 speaks for board 3.
  const std::string posing = boardPacket(2, 11, stateOf(3, {{"Impostor", 9e9, 99, 99, 0, false}}));
  std::vector<LEAGUEMEMBER> withStranger = members();
  withStranger.push_back({9, FTNADDRESS{1, 1, 9, 0}, key[2], "Stranger"});
  const std::string membersBody = MEMBERSBODY("Storm League", 5, members());
  const std::string unsignedList = SIGNEDPACKET(membersBody, SIGN(membersBody, secret[2]));
  const std::string badListBody = DIGESTBODY("Storm League", 5, {unsignedList, two});
  struct Case {
    const char* what;
    std::string text;
    std::string why;
  } cases[] = {
      {"a byte changed in a board's part", digest(5, {packetOf(1, 10), two, alteredThree}),
       "part 4: not signed by board 3's key"},
      {"a byte changed in the digest", forgedHead, "not signed by the coordinator's key"},
      {"signed by a member's key",
       SIGNEDPACKET(std::string(good.substr(0, good.rfind("signature "))),
                    SIGN(good.substr(0, good.rfind("signature ")), secret[2])),
       "not signed by the coordinator's key"},
      {"a member list signed by another key",
       SIGNEDPACKET(badListBody, SIGN(badListBody, secret[1])),
       "its member list is not signed by the coordinator's key"},
      {"a board posing as another", digest(6, {two, posing}),
       "part 3: not signed by board 3's key"},
      {"a board the list does not name", digest(6, {boardPacket(2, 11, stateOf(9, {}))}),
       "part 2: from board 9, not a member of the league"},
      {"a board twice", digest(6, {two, two}), "part 3: board 2 a second time"},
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
  // The same digest again, and an older one: refused, nothing changed.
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
  EXPECT_EQ(apply(1, packetOf(2, 10), hub),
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

  writeFile(boardFolder(2) + "league/state.txt", "stormhallow-league-state 1\ndigest x\n");
  EXPECT_THROW(READSTATE(absolute(2)), FatalError);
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

TEST_F(ExchangeTest, FlowFilesLieWhereTheMailerLooks) {
  struct Case {
    FTNADDRESS to;
    const char* base;
  } cases[] = {
      {{1, 234, 56, 0}, "/ob/00ea0038"},
      {{2, 5020, 1042, 0}, "/ob.002/139c0412"},
      {{1, 1, 2, 7}, "/ob/00010002.pnt/00000007"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FLOWBASE("/ob/", 1, c.to), c.base);
  }
}

TEST_F(ExchangeTest, ABusyAddressIsWaitedForAndLeftAlone) {
  const std::string ob = folder + "/ob";
  fs::create_directory(ob);
  writeFile("ob/00010001.flo", "^/elsewhere/mail.pkt\n/ours/old.shl\n~/ours/sent.shl\n");
  std::string fault;
  ASSERT_TRUE(SENDFILE(ob, 1, {1, 1, 1, 0}, 'c', "/ours/new.shl", "/ours/", true, 0, fault));
  EXPECT_EQ(readFile("ob/00010001.flo"), "^/elsewhere/mail.pkt\n");
  EXPECT_EQ(readFile("ob/00010001.clo"), "^/ours/new.shl\n");
  EXPECT_FALSE(exists("ob/00010001.bsy"));
  writeFile("ob/00010001.bsy", "123\n");
  EXPECT_FALSE(SENDFILE(ob, 1, {1, 1, 1, 0}, 'c', "/ours/newer.shl", "/ours/", true, 100, fault));
  EXPECT_NE(fault.find("busy"), std::string::npos);
  EXPECT_EQ(readFile("ob/00010001.clo"), "^/ours/new.shl\n");
  EXPECT_EQ(readFile("ob/00010001.bsy"), "123\n");
}
}  // namespace
