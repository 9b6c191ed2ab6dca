#include "publish/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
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
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], std::string("Stormhallow  made ") + kMade + ", game day 12/11/26");
  EXPECT_EQ(lines[2], "Hero Rankings:");
  EXPECT_EQ(lines[3], "!!!!!!!!!!!!!!");
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(lines[4 + n], expected[n]);
  }
  // Rank in magenta, name in light cyan, figures in light blue, as the rankings show them.
  EXPECT_TRUE(has(ans, "\x1b[0;35;40m 1.  \x1b[0;1;36;40m\"><img"));
  EXPECT_TRUE(has(ans, "\x1b[0;1;34;40mLev=12"));

  const std::vector<std::string> plain = shownLines(render(BulletinFormat::kAsc));
  EXPECT_EQ(plain[8], " 5.  Snorri +=+....................Lev= 1  W= 0  L= 0  S=ALIVE");
}

TEST(BulletinRenderTest, ColourCodesOfTheNewsBecomeColoursAndNothingElse) {
  const std::string ans = render(BulletinFormat::kAns);
  // Ctrl-C 2: yellow; Ctrl-A H then R: light red; Ctrl-A N: light grey again.
  EXPECT_TRUE(has(ans, "\x1b[0;1;33;40mGold Bright\x1b[0;1;31;40m red\x1b[0;37;40m plain")) << ans;
  // Ctrl-A Ctrl-A is a Ctrl-A character: shown as the game shows a control code.
  EXPECT_TRUE(has(ans, "A ? mark"));
  EXPECT_TRUE(has(render(BulletinFormat::kAsc), "\r\nGold Bright red plain\r\n\r\nA ? mark\r\n"));
  // The fights under the game's title, when the screen has room for them.
  EXPECT_TRUE(has(ans, "Heroes That Have Been Defeated"));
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
      "12, \"experience\": 0, \"wins\": 100, \"losses\": 3, \"slain\": true}",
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
  // No fights today: no title for them.
  const std::vector<std::string> expected = {
      std::string("Stormhallow  made ") + kMade + ", game day 12/11/26",
      "",
      "Hero Rankings:",
      "!!!!!!!!!!!!!!",
      "",
      "News Bulletin:",
      std::string(79, 'x'),
      std::string(21, 'x') + " " + std::string(30, 'y') + " end",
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
  board.LEAGUEBOARDS = board.LEAGUERANKS;
  board.LEAGUEHEROCOUNT = 2;
  const std::string asc = RENDERBULLETIN(board, BulletinFormat::kAsc, kMade);
  EXPECT_TRUE(
      has(asc,
          "League Rankings: Storm <League>\r\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n"
          " 1.  Hubert........................Lev= 9  W= 2  L= 0  S=ALIVE  Hub & <Storms>\r\n"
          " 2.  Tess..........................Lev= 2  W= 0  L= 0  S=ALIVE  Rusty Anchor\r\n"
          "\r\nNews Bulletin:"))
      << asc;
  EXPECT_LT(asc.find("Hero Rankings:"), asc.find("League Rankings:"));
  const std::string page = RENDERBULLETIN(board, BulletinFormat::kHtml, kMade);
  EXPECT_TRUE(has(page, "League Rankings: Storm &lt;League&gt;</h2>")) << page;
  EXPECT_TRUE(has(page, "<th scope=\"col\">Board</th>"));
  EXPECT_TRUE(has(page, "<td class=\"f9 name\">Hub &amp; &lt;Storms&gt;</td></tr>")) << page;
  EXPECT_TRUE(has(page, "All the league's 2 heroes on 2 boards.")) << page;
  EXPECT_TRUE(has(page, "<h3>Each Board's Best Hero</h3>")) << page;
  const std::string json = RENDERBULLETIN(board, BulletinFormat::kJson, kMade);
  EXPECT_TRUE(has(json,
                  "\"league\": {\"name\": \"Storm \\u003cLeague\\u003e\", \"hero_count\": 2, "
                  "\"board_count\": 2, \"heroes\": [\n    "
                  "{\"rank\": 1, \"name\": \"Hubert\", \"board\": \"Hub \\u0026 "
                  "\\u003cStorms\\u003e\", \"level\": 9, \"experience\": 0, \"wins\": 2, "
                  "\"losses\": 0, \"slain\": false},"))
      << json;
  // Without a league, none of it.
  board.LEAGUERANKS.clear();
  EXPECT_FALSE(has(RENDERBULLETIN(board, BulletinFormat::kAsc, kMade), "League"));
  EXPECT_FALSE(has(RENDERBULLETIN(board, BulletinFormat::kJson, kMade), "league"));
}

namespace {
bool digit(char c) {
  return c >= '0' && c <= '9';
}
bool upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool letter(char c) {
  return upper(c) || (c >= 'a' && c <= 'z');
}
char at(std::string_view text, std::size_t i) {
  return i < text.size() ? text[i] : '\0';
}

// Whether a board's file viewer reads a code of its own at I of TEXT, by each board's own
// documentation of the files it shows.
struct BoardReader {
  const char* board;
  bool (*reads)(std::string_view text, std::size_t i);
};
const BoardReader kBoards[] = {
    // Pipe colours |00 to |23 and |#0 to |#9, macros |@N, cursor moves |[nnX, expressions
    // |{...}; heart codes Ctrl-C and Ctrl-P with a digit.
    {"WWIV",
     [](std::string_view t, std::size_t i) {
       const char n = at(t, i + 1);
       return ((t[i] == '\x03' || t[i] == '\x10') && digit(n)) ||
              (t[i] == '|' &&
               (n == '#' || n == '@' || n == '[' || n == '{' || (digit(n) && digit(at(t, i + 2)))));
     }},
    // Ctrl-A codes; @-codes (@NAME@, @EXEC:...@: no blank between the two @); PCBoard @X0F,
    // Wildcat @0F@, Renegade |07, Celerity |c, WWIV Ctrl-C and a digit; "`[" and "ú[" for
    // ESC [ in older versions.
    {"Synchronet",
     [](std::string_view t, std::size_t i) {
       const char n = at(t, i + 1);
       if (t[i] == '@') {
         const std::size_t end = t.find_first_of("@ \r\n", i + 1);
         return end != std::string_view::npos && t[end] == '@';
       }
       return t[i] == '\x01' || (t[i] == '\x03' && digit(n)) ||
              (t[i] == '|' && (letter(n) || (digit(n) && digit(at(t, i + 2))))) ||
              ((t[i] == '`' || t[i] == '\xA3') && n == '[');
     }},
    // Every display code is a pipe and two characters: colours |00 to |31, |UN, |PA, |CL...
    {"Mystic",
     [](std::string_view t, std::size_t i) {
       return t[i] == '|' && i + 2 < t.size() && at(t, i + 1) != '\r' && at(t, i + 2) != '\r';
     }},
    // Pipe colours |00 to |31; MCI codes: a percent and two capitals, %UN, %BN1.
    {"ENiGMA",
     [](std::string_view t, std::size_t i) {
       const char n = at(t, i + 1);
       return (t[i] == '|' && digit(n) && digit(at(t, i + 2))) ||
              (t[i] == '%' && upper(n) && upper(at(t, i + 2)));
     }},
};

// What a caller could type (every character of these is typeable) or another board could
// send, and what a PC character turns into on the plain bulletin.
const char* const kHostile[] = {
    "Meet |@N at the inn |12tonight",
    "@NAME@",
    "@EXEC:SHELL@",
    "@CLS@@PAUSE@",
    "@X0FWhite",
    "@0F@White",
    "|UN |PA |CL",
    "|#1 |[2J |{pause}",
    "|kgreen |08",
    "%UN says %BN1",
    "100% sure, %s",
    "`[2J clear",
    "\xA3[2J clear",
    "\x01R red \x01L",
    "\x03"
    "5 heart \x10"
    "5",
    "\xABUN and \xB3UN",
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx%",
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx|",
};

// The text everywhere a bulletin shows a caller's or another board's text.
SCOREBOARD everywhere(const std::string& text) {
  SCOREBOARD board;
  board.DAY = "12/11/26";
  board.HEROES = {hero(text.substr(0, 30), 3), hero("Tess", 2, 0, 0, 1)};
  board.NEWS = {text, text + text};
  board.FIGHTS = {"Tess conquered " + text};
  board.BOARD = text;
  board.LEAGUE = text.substr(0, 30);
  board.LEAGUERANKS = {{hero(text.substr(0, 30), 9), text.substr(0, 30)},
                       {hero("Tess", 2), "Rusty Anchor"}};
  board.LEAGUEBOARDS = board.LEAGUERANKS;
  board.LEAGUEHEROCOUNT = 2;
  return board;
}
}  // namespace

// A board reads codes of its own in every file it shows: in the terminal bulletins no
// caller's text may become one, on any of the four boards the guide sets the game up on.
TEST(BulletinRenderTest, NoBoardReadsACodeInACallersText) {
  for (const char* text : kHostile) {
    for (BulletinFormat format : {BulletinFormat::kAns, BulletinFormat::kAsc}) {
      const std::string bulletin = RENDERBULLETIN(everywhere(text), format, kMade);
      for (const BoardReader& reader : kBoards) {
        for (std::size_t i = 0; i < bulletin.size(); ++i) {
          ASSERT_FALSE(reader.reads(bulletin, i))
              << reader.board << " reads a code in the " << BULLETINFILE(format) << " made of \""
              << text << "\", at: " << bulletin.substr(i, 12);
        }
      }
    }
  }
}

// Each character that could start a code shows as a look-alike, one for one; the game's
// own colours stay; the web page and the JSON keep the text as typed.
TEST(BulletinRenderTest, CallersCodesShowAsTextAndTheGamesColoursStay) {
  const SCOREBOARD board = everywhere("Meet |@N at the inn |12tonight");
  const std::string ans = RENDERBULLETIN(board, BulletinFormat::kAns, kMade);
  const std::string asc = RENDERBULLETIN(board, BulletinFormat::kAsc, kMade);
  EXPECT_TRUE(has(ans,
                  "\x1b[0;35;40m 1.  \x1b[0;1;36;40mMeet \xB3\xA6N at the inn \xB3"
                  "12tonight\x1b[0;1;34;40mLev= 3"))
      << ans;
  EXPECT_TRUE(has(asc, " 1.  Meet !aN at the inn !12tonightLev= 3")) << asc;
  EXPECT_TRUE(has(asc, "\r\nMeet !aN at the inn !12tonight\r\n")) << asc;
  const struct {
    const char* typed;
    const char* plain;
  } shown[] = {
      {"100% sure, %s", "100% sure, /s"},
      {"%UN", "/UN"},
      {"`[2J", "'[2J"},
      {"\xA3[2J \xA3!", "u[2J u!"},
      {"\xABUN \xB3UN", "/UN !UN"},
      // As the board reads it: what follows "%" once made safe itself.
      {"%@N %|N %` %%A", "/aN %!N %' %/A"},
  };
  for (const auto& s : shown) {
    SCOREBOARD one;
    one.NEWS = {s.typed};
    EXPECT_TRUE(has(RENDERBULLETIN(one, BulletinFormat::kAsc, kMade),
                    "\r\n" + std::string(s.plain) + "\r\n"))
        << s.typed;
  }
  SCOREBOARD pc;
  pc.NEWS = {"\xA3[2J \xA3! 100%"};
  EXPECT_TRUE(has(RENDERBULLETIN(pc, BulletinFormat::kAns, kMade), "u[2J \xA3! 100%")) << "ú";
  EXPECT_TRUE(has(RENDERBULLETIN(board, BulletinFormat::kHtml, kMade),
                  "Meet |@N at the inn |12tonight</td>"));
  EXPECT_TRUE(has(RENDERBULLETIN(board, BulletinFormat::kJson, kMade),
                  "\"name\": \"Meet |@N at the inn |12tonight\""));
}

namespace {
struct Screenful {
  int heroes;
  int news;
  int fights;
  int leagueHeroes;  // of the league's best listed; none without a league
  std::size_t leagueCount;
  int shownHeroes;  // of the board's own, shown
  int shownFights;
  int shownLeague;
};

SCOREBOARD crowded(const Screenful& c) {
  SCOREBOARD board;
  board.DAY = "12/11/26";
  for (int n = 0; n < c.heroes; ++n) {
    board.HEROES.push_back(hero("Hero " + std::to_string(n + 1), 28 - n % 28, n, n));
  }
  for (int n = 0; n < c.news; ++n) {
    board.NEWS.push_back("News line " + std::to_string(n + 1));
  }
  for (int n = 0; n < c.fights; ++n) {
    board.FIGHTS.push_back("Hero 1 conquered Hero " + std::to_string(n + 2));
  }
  if (c.leagueHeroes > 0) {
    board.LEAGUE = "Storm League";
    for (int n = 0; n < c.leagueHeroes; ++n) {
      board.LEAGUERANKS.push_back({hero("Far " + std::to_string(n + 1), 20), "Blue Lantern"});
    }
    board.LEAGUEBOARDS = {board.LEAGUERANKS.front()};
    board.LEAGUEHEROCOUNT = c.leagueCount;
  }
  return board;
}

}  // namespace

// The terminal bulletins fit a screen of 24 lines with one to spare for the board's pause
// prompt: the best heroes that fit, then the news; the fights when there is room; in a
// league about half the heroes' room for the league's best. What is left out is counted.
TEST(BulletinRenderTest, TheTerminalBulletinsFitOneScreen) {
  const Screenful cases[] = {
      {30, 4, 0, 0, 0, 12, 0, 0},       {13, 4, 0, 0, 0, 13, 0, 0}, {14, 4, 40, 0, 0, 12, 0, 0},
      {5, 4, 40, 0, 0, 5, 4, 0},        {5, 4, 2, 0, 0, 5, 2, 0},   {0, 0, 0, 0, 0, 0, 0, 0},
      {30, 4, 40, 100, 30030, 4, 0, 4}, {3, 4, 0, 5, 5, 3, 0, 5},   {30, 0, 0, 100, 30030, 6, 0, 6},
      {1, 10, 30, 0, 0, 1, 6, 0},
  };
  for (const Screenful& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heroes << " heroes, " << c.news << " news, " << c.fights
                                    << " fights, " << c.leagueHeroes << " of the league");
    const SCOREBOARD board = crowded(c);
    const std::vector<std::string> lines =
        shownLines(RENDERBULLETIN(board, BulletinFormat::kAsc, kMade));
    EXPECT_LE(lines.size(), 23u);
    EXPECT_EQ(shownLines(RENDERBULLETIN(board, BulletinFormat::kAns, kMade)), lines);
    int heroes = 0, league = 0, fights = 0, news = 0;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 79u) << line;
      heroes += line.find("Hero " + std::to_string(heroes + 1) + ".") == 5 ? 1 : 0;
      league += line.find("Far " + std::to_string(league + 1) + ".") == 5 ? 1 : 0;
      fights += line.starts_with("Hero 1 conquered") ? 1 : 0;
      news += line.starts_with("News line") ? 1 : 0;
    }
    EXPECT_EQ(heroes, c.shownHeroes);
    EXPECT_EQ(league, c.shownLeague);
    EXPECT_EQ(fights, c.shownFights);
    EXPECT_EQ(news, std::min(c.news, 5 + (c.news <= 6 ? 1 : 0)));
    auto counted = [&](int left, const std::string& what) {
      const std::string more = "     ... and " + std::to_string(left) + " more " + what;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), more), left > 0 ? 1 : 0) << more;
    };
    counted(c.heroes - heroes, "heroes");
    counted(static_cast<int>(c.leagueCount) - league, "heroes in the league");
    counted(c.news - news, "lines of news");
    if (fights > 0) {
      counted(c.fights - fights, "fights");
    }
  }
}

TEST(BulletinRenderTest, ThePageNamesTheBoardAndShowsWhatTheRankingsRestOn) {
  SCOREBOARD board = hostileBoard();
  board.HEROES[0].EXPERIENCE = 123456;
  board.BOARD = "Rusty <Anchor>";
  const std::string page = RENDERBULLETIN(board, BulletinFormat::kHtml, kMade);
  const char* shown[] = {
      "<title>Stormhallow on Rusty &lt;Anchor&gt;: Hero Rankings</title>",
      "<h1>Stormhallow on Rusty &lt;Anchor&gt;</h1>",
      "<time datetime=\"2026-12-11T12:00:00+00:00\">11 December 2026, 12:00 (UTC+00:00)</time>",
      // The slain hero's row looks otherwise, and says so.
      "<tr class=\"slain\"><td class=\"f5 n\">1</td>",
      "<td class=\"f9 n\">12</td><td class=\"f9 n\">123456</td>",
      "<span class=\"wide\">Experience</span><abbr class=\"narrow\" "
      "title=\"Experience\">Exp</abbr>",
      "<h2 class=\"f14\">Heroes That Have Been Defeated Today</h2>\n<ol>",
  };
  for (const char* part : shown) {
    EXPECT_TRUE(has(page, part)) << part << "\n" << page;
  }
  std::size_t slain = 0;
  for (std::size_t at = page.find("<tr class=\"slain\">"); at != std::string::npos;
       at = page.find("<tr class=\"slain\">", at + 1)) {
    ++slain;
  }
  EXPECT_EQ(slain, 1u);
  const std::string json = RENDERBULLETIN(board, BulletinFormat::kJson, kMade);
  EXPECT_TRUE(has(json, "\"board\": \"Rusty \\u003cAnchor\\u003e\",\n  \"heroes\": [")) << json;
  EXPECT_TRUE(has(json, "\"level\": 12, \"experience\": 123456, \"wins\": 100")) << json;

  board.BOARD.clear();
  board.FIGHTS.clear();
  const std::string alone = RENDERBULLETIN(board, BulletinFormat::kHtml, kMade);
  EXPECT_TRUE(has(alone, "<title>Stormhallow: Hero Rankings</title>"));
  EXPECT_TRUE(has(alone, "<h1>Stormhallow</h1>"));
  EXPECT_TRUE(has(alone, "<p>No hero has been defeated today.</p>"));
  EXPECT_TRUE(has(RENDERBULLETIN(board, BulletinFormat::kJson, kMade), "\"board\": null,"));
}

// The page's colours read on its black (the checks in a browser measure them); a pair of
// the news that no one could read gets grey, white or black instead.
TEST(BulletinRenderTest, ColoursNoOneCouldReadBecomeReadable) {
  SCOREBOARD board;
  board.NEWS = {"\x01KBlack on black",
                "\x01"
                "7\x01H\x01YYellow on grey"};
  const std::string page = RENDERBULLETIN(board, BulletinFormat::kHtml, kMade);
  EXPECT_TRUE(has(page, "<span class=\"f7\">Black on black</span>")) << page;
  EXPECT_TRUE(has(page, "<span class=\"f0 b7\">Yellow on grey</span>")) << page;
}

TEST(BulletinRenderTest, TimesAsPeopleReadThem) {
  const struct {
    const char* stamp;
    const char* read;
  } cases[] = {
      {"2026-12-13T01:18:13+01:00", "13 December 2026, 01:18 (UTC+01:00)"},
      {"2027-01-02T23:59:59-05:30", "2 January 2027, 23:59 (UTC-05:30)"},
      {"2026-13-01T00:00:00+00:00", "2026-13-01T00:00:00+00:00"},
      {"yesterday", "yesterday"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(READABLETIME(c.stamp), c.read);
  }
  EXPECT_EQ(HTMLTIME("<b>"), "<time datetime=\"&lt;b&gt;\">&lt;b&gt;</time>");
}
