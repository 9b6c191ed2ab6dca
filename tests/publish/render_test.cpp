#include "publish/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr const char* kMade = "2026-12-11T12:00:00+00:00";

PLAYERTYPE hero(const std::string& shown, double level = 1, double wins = 0, double losses = 0,
                int status = 0) {
  PLAYERTYPE h;
  h.NAME = "user";
  h.PSEUDO = shown;
  h.R = level;
  h.WINS = wins;
  h.LOSES = losses;
  h.STATUS = status;
  return h;
}

// Names a caller could have typed, and bytes only a hand-edited file could hold.
SCOREBOARD hostileBoard() {
  SCOREBOARD board;
  board.DAY = "12/11/26";
  board.HEROES = {
      hero("\"><img src=x onerror=alert(1)>", 12, 100, 2.5, 1),
      hero("<script>alert(1)</script>", 3),
      hero("Tom & \"Jerry's\"", 2),
      hero(std::string("Esc\x1b[2Jape\x07\x08\r\0X", 15), 1),
      hero("Sn\x94rri \xC9\xCD\xBB", 1),
  };
  board.NEWS = {
      "\x03"
      "2Gold \x01HBright\x01R red\x01N plain",
      "", "A \x01\x01 mark"};
  board.FIGHTS = {"Tom conquered <b>Jerry</b>", "\x01HBold\x07 fight"};
  return board;
}

std::string render(BulletinFormat format) {
  return RENDERBULLETIN(hostileBoard(), format, kMade);
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each line of a terminal bulletin without its colour sequences.
std::vector<std::string> shownLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      i = text.find('m', i);
    } else if (text.compare(i, 2, "\r\n") == 0) {
      lines.push_back(line);
      line.clear();
      ++i;
    } else {
      line += text[i];
    }
  }
  EXPECT_EQ(line, "") << "the last line has no line end";
  return lines;
}
}  // namespace

TEST(BulletinRenderTest, TerminalBulletinsHoldNoControlByteACallerCouldSend) {
  for (BulletinFormat format : {BulletinFormat::kAns, BulletinFormat::kAsc}) {
    SCOPED_TRACE(BULLETINFILE(format));
    const std::string text = render(format);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c == '\r') {
        ASSERT_EQ(text[i + 1], '\n') << "a carriage return alone at " << i;
      } else if (c == 0x1b) {
        // Only the bulletin's own colour sequences: ESC [ digits and semicolons m.
        ASSERT_EQ(format, BulletinFormat::kAns);
        const std::size_t end = text.find_first_not_of("0123456789;", i + 2);
        ASSERT_EQ(text.substr(i, 2), "\x1b[") << i;
        ASSERT_EQ(text[end], 'm') << i;
        i = end;
      } else if (c != '\n') {
        ASSERT_TRUE(c >= 32 && c != 127) << "byte " << static_cast<int>(c) << " at " << i;
        ASSERT_TRUE(format == BulletinFormat::kAns || c < 127) << "byte " << static_cast<int>(c);
      }
    }
    for (const std::string& line : shownLines(text)) {
      EXPECT_LE(line.size(), 79u) << line;
    }
  }
}

TEST(BulletinRenderTest, TerminalBulletinsShowTheRankingsAsTheGameDoes) {
  const std::string ans = render(BulletinFormat::kAns);
  const std::vector<std::string> lines = shownLines(ans);
  const std::vector<std::string> expected = {
      " 1.  \"><img src=x onerror=alert(1)>Lev=12  W=100  L= 3  S=SLAIN",
      " 2.  <script>alert(1)</script>.....Lev= 3  W= 0  L= 0  S=ALIVE",
      " 3.  Tom & \"Jerry's\"...............Lev= 2  W= 0  L= 0  S=ALIVE",
      // Control bytes show as the game shows them; NUL shows nothing, as in the game.
      " 4.  Esc?[2Jape???X...............Lev= 1  W= 0  L= 0  S=ALIVE",
      " 5.  Sn\x94rri \xC9\xCD\xBB....................Lev= 1  W= 0  L= 0  S=ALIVE",
  };
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], std::string("Stormhallow  made ") + kMade + ", game day 12/11/26");
  EXPECT_EQ(lines[2], "Hero Rankings:");
  EXPECT_EQ(lines[3], "!!!!!!!!!!!!!!");
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(lines[5 + n], expected[n]);
  }
  // Rank in magenta, name in light cyan, figures in light blue, as the rankings show them.
  EXPECT_TRUE(has(ans, "\x1b[0;35;40m 1.  \x1b[0;1;36;40m\"><img"));
  EXPECT_TRUE(has(ans, "\x1b[0;1;34;40mLev=12"));

  const std::vector<std::string> plain = shownLines(render(BulletinFormat::kAsc));
  EXPECT_EQ(plain[9], " 5.  Snorri +=+....................Lev= 1  W= 0  L= 0  S=ALIVE");
}

TEST(BulletinRenderTest, ColourCodesOfTheNewsBecomeColoursAndNothingElse) {
  const std::string ans = render(BulletinFormat::kAns);
  // Ctrl-C 2: yellow; Ctrl-A H then R: light red; Ctrl-A N: light grey again.
  EXPECT_TRUE(has(ans, "\x1b[0;1;33;40mGold Bright\x1b[0;1;31;40m red\x1b[0;37;40m plain")) << ans;
  // Ctrl-A Ctrl-A is a Ctrl-A character: shown as the game shows a control code.
  EXPECT_TRUE(has(ans, "A ? mark"));
  EXPECT_TRUE(has(render(BulletinFormat::kAsc), "\r\nGold Bright red plain\r\n\r\nA ? mark\r\n"));
  // The fights in light cyan, one a line; the bell shows as a question mark.
  EXPECT_TRUE(has(ans, "\x1b[0;1;36;40mTom conquered <b>Jerry</b>\x1b[0m\r\n"));
  EXPECT_TRUE(has(ans, "Bold? fight"));
}

TEST(BulletinRenderTest, HtmlEscapesEveryTextAndRunsNothing) {
  const std::string page = render(BulletinFormat::kHtml);
  struct Case {
    const char* shown;
  } cases[] = {
      {"&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom &amp; &quot;Jerry&#39;s&quot;"},
      // Control bytes as the PC's pictures, as a UTF-8 caller sees them; NUL shows nothing.
      {"Esc\u2190[2Jape\u2022\u25D8\u266AX"},
      {"Sn\u00F6rri \u2554\u2550\u2557"},
      {"Tom conquered &lt;b&gt;Jerry&lt;/b&gt;"},
      {"<span class=\"f14\">Gold Bright</span><span class=\"f12\"> red</span>"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(has(page, c.shown)) << c.shown;
  }
  EXPECT_FALSE(has(page, "<img"));
  EXPECT_FALSE(has(page, "<script"));
  EXPECT_FALSE(has(page, "<b>"));
  EXPECT_FALSE(has(page, "http"));
  for (unsigned char c : page) {
    EXPECT_TRUE(c >= 32 || c == '\n') << static_cast<int>(c);
  }
  EXPECT_TRUE(has(page, "<th scope=\"col\">Hero</th>"));
  EXPECT_TRUE(has(page,
                  "<td class=\"f9 n\">100</td><td class=\"f9 n\">3</td>"
                  "<td class=\"f9\">SLAIN</td>"));
}

TEST(BulletinRenderTest, JsonKeepsEveryByteAsAValidString) {
  const std::string json = render(BulletinFormat::kJson);
  const char* expected[] = {
      "\"made_at\": \"2026-12-11T12:00:00+00:00\"",
      "\"game_day\": \"12/11/26\"",
      "{\"rank\": 1, \"name\": \"\\\"\\u003e\\u003cimg src=x onerror=alert(1)\\u003e\", \"level\": "
      "12, "
      "\"wins\": 100, \"losses\": 3, \"slain\": true}",
      "\"name\": \"Esc\\u001b[2Jape\\u0007\\u0008\\u000d\\u0000X\"",
      "\"name\": \"Sn\u00F6rri \u2554\u2550\u2557\"",
      "\"name\": \"Tom \\u0026 \\\"Jerry's\\\"\"",
      "\"news\": [\n    \"Gold Bright red plain\",\n    \"\",\n    \"A \\u0001 mark\"\n  ]",
      "\"fights\": [\n    \"Tom conquered \\u003cb\\u003eJerry\\u003c/b\\u003e\",\n    "
      "\"Bold\\u0007 fight\"\n  ]",
  };
  for (const char* part : expected) {
    EXPECT_TRUE(has(json, part)) << part << "\n" << json;
  }
  for (unsigned char c : json) {
    EXPECT_TRUE(c >= 32 || c == '\n') << static_cast<int>(c);
  }
}

TEST(BulletinRenderTest, AnEmptyGameAndALongNewsLine) {
  SCOREBOARD board;
  board.DAY = "12/11/26";
  board.NEWS = {std::string(100, 'x') + " " + std::string(30, 'y') + " end"};
  const std::vector<std::string> lines =
      shownLines(RENDERBULLETIN(board, BulletinFormat::kAsc, kMade));
  const std::vector<std::string> expected = {
      std::string("Stormhallow  made ") + kMade + ", game day 12/11/26",
      "",
      "Hero Rankings:",
      "!!!!!!!!!!!!!!",
      "",
      "",
      "News Bulletin:",
      "",
      std::string(79, 'x'),
      std::string(21, 'x') + " " + std::string(30, 'y') + " end",
      "",
      "Heroes That Have Been Defeated",
      "+++++++++++++++++++++++++++++++",
  };
  EXPECT_EQ(lines, expected);
  const std::string json = RENDERBULLETIN(board, BulletinFormat::kJson, kMade);
  EXPECT_TRUE(has(json, "\"heroes\": [],")) << json;
  EXPECT_TRUE(has(json, "\"fights\": []\n}\n")) << json;
}

TEST(BulletinRenderTest, FormatsByName) {
  EXPECT_EQ(BULLETINFORMATNAMED("ans"), BulletinFormat::kAns);
  EXPECT_EQ(BULLETINFORMATNAMED("json"), BulletinFormat::kJson);
  for (const char* name : {"", "ANS", "pdf", "scores.ans", "txt"}) {
    EXPECT_FALSE(BULLETINFORMATNAMED(name)) << name;
  }
}

// In a league, every board's heroes under the board's own, with their boards' names; a
// name from another board is as inert as a caller's.
TEST(BulletinRenderTest, ALeaguesRankingsFollowTheBoardsOwn) {
  SCOREBOARD board;
  board.DAY = "12/11/26";
  board.HEROES = {hero("Tess", 2)};
  board.LEAGUE = "Storm <League>";
  board.LEAGUERANKS = {{hero("Hubert", 9, 2), "Hub & <Storms>"}, {hero("Tess", 2), "Rusty Anchor"}};
  const std::string asc = RENDERBULLETIN(board, BulletinFormat::kAsc, kMade);
  EXPECT_TRUE(
      has(asc,
          "League Rankings: Storm <League>\r\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n\r\n"
          " 1.  Hubert........................Lev= 9  W= 2  L= 0  S=ALIVE  Hub & <Storms>\r\n"
          " 2.  Tess..........................Lev= 2  W= 0  L= 0  S=ALIVE  Rusty Anchor\r\n"
          "\r\nNews Bulletin:"))
      << asc;
  EXPECT_LT(asc.find("Hero Rankings:"), asc.find("League Rankings:"));
  const std::string page = RENDERBULLETIN(board, BulletinFormat::kHtml, kMade);
  EXPECT_TRUE(has(page, "League Rankings: Storm &lt;League&gt;</h2>")) << page;
  EXPECT_TRUE(has(page, "<th scope=\"col\">Board</th>"));
  EXPECT_TRUE(has(page, "<td class=\"f9\">Hub &amp; &lt;Storms&gt;</td></tr>")) << page;
  const std::string json = RENDERBULLETIN(board, BulletinFormat::kJson, kMade);
  EXPECT_TRUE(has(json,
                  "\"league\": {\"name\": \"Storm \\u003cLeague\\u003e\", \"heroes\": [\n    "
                  "{\"rank\": 1, \"name\": \"Hubert\", \"board\": \"Hub \\u0026 "
                  "\\u003cStorms\\u003e\", \"level\": 9, \"wins\": 2, \"losses\": 0, "
                  "\"slain\": false},"))
      << json;
  // Without a league, none of it.
  board.LEAGUERANKS.clear();
  EXPECT_FALSE(has(RENDERBULLETIN(board, BulletinFormat::kAsc, kMade), "League"));
  EXPECT_FALSE(has(RENDERBULLETIN(board, BulletinFormat::kJson, kMade), "league"));
}
