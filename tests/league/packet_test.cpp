#include "league/packet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "league/keys.h"

namespace {
const std::string kSignature(128, '0');

BOARDSTATE sample() {
  return BOARDSTATE{7,
                    "12/11/26",
                    {{"Ann", 5000, 5, 3, 1, false}, {"Bo", 10, 1, 0, 2, true}},
                    {"The bridge is open.", ""},
                    {"Ann fought Bo and won."}};
}

TEST(PacketTest, ABoardsPacketReadsBackAsWritten) {
  const std::string text = SIGNEDPACKET(BOARDBODY("Storm League", 42, sample()), kSignature);
  EXPECT_EQ(text,
            "stormhallow-league 1\ntype board\nleague Storm League\nsequence 42\nboard 7\n"
            "day 12/11/26\nhero 5000 5 3 1 alive Ann\nhero 10 1 0 2 slain Bo\n"
            "news The bridge is open.\nnews \nrecord Ann fought Bo and won.\nsignature " +
                kSignature + "\n");
  PACKET p;
  ASSERT_EQ(READPACKET(text, p, BOARDPACKETMAX), "");
  EXPECT_EQ(p.TYPE, "board");
  EXPECT_EQ(p.SEQUENCE, 42u);
  EXPECT_EQ(p.BOARD.BOARD, 7);
  ASSERT_EQ(p.BOARD.HEROES.size(), 2u);
  EXPECT_EQ(p.BOARD.HEROES[1].NAME, "Bo");
  EXPECT_TRUE(p.BOARD.HEROES[1].SLAIN);
  EXPECT_EQ(p.BOARD.HEROES[0].EXPERIENCE, 5000);
  EXPECT_EQ(p.BOARD.NEWS.size(), 2u);
  EXPECT_EQ(p.BODY, text.substr(0, text.find("signature ")));
}

// Names and news of another board are shown as the game shows what a caller types:
// printable characters only, cut to the game's own lengths.
TEST(PacketTest, HostileNamesAndNewsComeOutFiltered) {
  const std::string body =
      "stormhallow-league 1\ntype board\nleague Storm League\nsequence 1\nboard 2\n"
      "day 12/11/26\x07\nhero 1 1 0 0 alive \x1b[2J\x01"
      "cSir " +
      std::string(40, 'X') + "\nnews \x1b]0;owned\x07Hello\x03\x01r" + std::string(80, 'n') +
      std::string("\nrecord \0\x7f\xff ok\n", 15);
  PACKET p;
  ASSERT_EQ(READPACKET(SIGNEDPACKET(body, kSignature), p, BOARDPACKETMAX), "");
  EXPECT_EQ(p.BOARD.DAY, "12/11/26");
  EXPECT_EQ(p.BOARD.HEROES[0].NAME, "[2JcSir " + std::string(22, 'X'));
  EXPECT_EQ(p.BOARD.NEWS[0], "]0;ownedHellor" + std::string(46, 'n'));
  EXPECT_EQ(p.BOARD.RECORDS[0], " ok");
}

TEST(PacketTest, MalformedPacketsAreRefusedWithWhy) {
  const std::string head =
      "stormhallow-league 1\ntype board\nleague L\nsequence 3\nboard 2\nday d\n";
  const std::string sig = "signature " + kSignature + "\n";
  std::string heroes;
  for (int i = 0; i < 31; ++i) {
    heroes += "hero 1 1 0 0 alive H\n";
  }
  struct Case {
    std::string text;
    std::string why;
  } cases[] = {
      {"", "not a league packet of version 1"},
      {"stormhallow-league 2\n" + head.substr(21) + sig, "not a league packet of version 1"},
      {"stormhallow-league 1\ntype fight\nleague L\nsequence 1\n" + sig,
       "of an unknown type \"fight\""},
      {"stormhallow-league 1\ntype board\nleague L\nsequence -3\n",
       "expected the packet's sequence number"},
      {"stormhallow-league 1\ntype board\nleague L\nsequence 3\nboard 0\n",
       "expected the board's number"},
      {head + "hero 1 x 0 0 alive H\n" + sig,
       "a hero line is not EXPERIENCE LEVEL WINS LOSSES alive|slain NAME"},
      {head + "hero 1 1 0 0 dead H\n" + sig,
       "a hero line is not EXPERIENCE LEVEL WINS LOSSES alive|slain NAME"},
      {head + heroes + sig, "more than 30 heroes"},
      {head + "news a\nnews b\nnews c\nnews d\nnews e\n" + sig, "more than 4 news lines"},
      {head + "gold 5\n" + sig, "expected the signature"},
      {head + "signature 12\n", "expected the signature"},
      {head + sig + "hero 1 1 0 0 alive H\n", "text after the signature"},
      {head + sig.substr(0, sig.size() - 1), "expected the signature"},
      {head + std::string(BOARDPACKETMAX, 'x'), "larger than 16384 bytes"},
      {"stormhallow-league 1\ntype digest\nleague L\nsequence 3\npart 500\nshort\n" + sig,
       "a part is cut short"},
  };
  for (const Case& c : cases) {
    PACKET p;
    EXPECT_EQ(READPACKET(c.text, p, BOARDPACKETMAX), c.why) << c.text.substr(0, 200);
  }
}

TEST(PacketTest, ADigestCarriesEachPartByteForByte) {
  const std::string one = SIGNEDPACKET(BOARDBODY("L", 1, sample()), kSignature);
  const std::string two = "part 9\n" + one;  // a part that looks like the digest's own lines
  const std::string text = SIGNEDPACKET(DIGESTBODY("L", 5, {one, two}), kSignature);
  PACKET p;
  ASSERT_EQ(READPACKET(text, p, DIGESTMAX), "");
  ASSERT_EQ(p.PARTS.size(), 2u);
  EXPECT_EQ(p.PARTS[0], one);
  EXPECT_EQ(p.PARTS[1], two);
}

TEST(KeysTest, ASignatureHoldsForItsBytesAndItsKeyOnly) {
  ::testing::TempDir();
  const std::string path = ::testing::TempDir() + "/keys-test-" + std::to_string(::getpid());
  std::string fault;
  const std::string pub = MAKEKEY(path, fault);
  ASSERT_EQ(pub.size(), 64u) << fault;
  const std::string secret = READKEY(path, fault);
  EXPECT_EQ(PUBLICKEY(secret), pub);
  const std::string sig = SIGN("hello", secret);
  EXPECT_TRUE(VERIFY("hello", sig, pub));
  EXPECT_FALSE(VERIFY("hellp", sig, pub));
  EXPECT_FALSE(VERIFY("hello", sig, std::string(64, '1')));
  EXPECT_FALSE(VERIFY("hello", "zz" + sig.substr(2), pub));
  ::unlink(path.c_str());
}
}  // namespace
