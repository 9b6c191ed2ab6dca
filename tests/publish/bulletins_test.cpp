#include "publish/bulletins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/rankings.h"
#include "store/ranks.h"
#include "kit/ending.h"
#include "league/board.h"
#include "publish/scores.h"
#include "store/herofile.h"
#include "store/state.h"
#include "tests/flow/game_world.h"

namespace fs = std::filesystem;

namespace {
class BulletinsTest : public GameWorld {
 protected:
  std::string bulletin(const char* format) const {
    return readFile("bulletins/scores." + std::string(format));
  }
  bool anyBulletin() const { return exists("bulletins"); }
  // The plain bulletin's lines, without their line ends.
  std::vector<std::string> plainLines() const {
    std::vector<std::string> lines;
    const std::string text = bulletin("asc");
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }
  bool shows(const char* format, const std::string& text) const {
    return bulletin(format).find(text) != std::string::npos;
  }
};

const std::string kStart = "  ";
}  // namespace

TEST_F(BulletinsTest, AVisitThatSavesWritesTheFourBulletins) {
  installGame(rosterFile({{.name = "Anna", .experience = 50}, {.name = "Bert", .experience = 90}}));
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  for (const char* format : {"ans", "asc", "html", "json"}) {
    EXPECT_TRUE(exists("bulletins/scores." + std::string(format))) << format;
  }
  const std::vector<std::string> lines = plainLines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[4], " 1.  Bert..........................Lev= 1  W= 0  L= 0  S=ALIVE");
  EXPECT_EQ(lines[5], " 2.  Anna..........................Lev= 1  W= 0  L= 0  S=ALIVE");
  EXPECT_TRUE(shows("asc", "The bridge at Karn is open again.\r\n"));
  EXPECT_TRUE(shows("json", "\"made_at\": \"2026-12-11T12:00:"));
  EXPECT_TRUE(shows("json", "\"game_day\": \"12/11/26\""));
  EXPECT_EQ(sysopLog(), "   #*#*# Anna Played Stormhallow.\n");
}

TEST_F(BulletinsTest, AVisitStoppedByAFatalErrorWritesNone) {
  installGame("1\nAnna\nAnna\n\n0\n12 12 12 12 12 12 0 1 1O 1 1 203  2 57 0 0 0\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(visit("Anna", kStart + "QY"), kFatalStatus);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(anyBulletin());
}

TEST_F(BulletinsTest, TheOrderIsTheRankingsOrderWhenTheFileIsOutOfOrder) {
  // Edited by hand: the least experienced first, two of equal experience.
  installGame(rosterFile({{.name = "Cleo", .experience = 10},
                          {.name = "Anna", .experience = 500, .wins = 7},
                          {.name = "Dora", .experience = 90, .loses = 2},
                          {.name = "Bert", .experience = 90, .status = 1, .killer = "Anna"}}));
  WRITEBULLETINS();
  const std::vector<std::string> lines = plainLines();
  READROSTER();
  B = 0;
  PLAYERLIST();
  for (int n = 1; n <= 4; ++n) {
    const std::string shown = screen.row(3 + n);
    EXPECT_EQ(lines[static_cast<std::size_t>(3 + n)], shown) << "rank " << n;
  }
  EXPECT_EQ(lines[4].substr(0, 10), " 1.  Anna.");
  EXPECT_NE(bulletin("html").find("Anna</td>"), std::string::npos);
  EXPECT_LT(bulletin("json").find("\"Anna\""), bulletin("json").find("\"Cleo\""));
}

TEST_F(BulletinsTest, OnlyABulletinThatShowsSomethingNewIsRewritten) {
  installGame(rosterFile({{.name = "Anna"}}));
  WRITEBULLETINS();
  const std::string before = bulletin("html");
  const auto stamp = fs::last_write_time("bulletins/scores.html");
  clock.seconds += 3600;
  WRITEBULLETINS();
  EXPECT_EQ(bulletin("html"), before) << "made again with nothing new";
  EXPECT_EQ(fs::last_write_time("bulletins/scores.html"), stamp);

  writeFile("text/bullet.hlw", "Dragons!\n");
  WRITEBULLETINS();
  for (const char* format : {"ans", "asc", "html", "json"}) {
    EXPECT_TRUE(shows(format, "Dragons!")) << format;
    EXPECT_TRUE(shows(format, "2026-12-11T13:00:00")) << format;
  }
}

TEST_F(BulletinsTest, ABulletinThatCannotBeWrittenIsOneLogLineAndTheVisitGoesOn) {
  installGame(rosterFile({{.name = "Anna"}}));
  // The web page's place is taken by a folder: that bulletin fails, the others are written.
  fs::create_directories(fs::path(folder) / "bulletins/scores.html/x");
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  EXPECT_EQ(readFile("data/characte.hlw"), rosterFile({{.name = "Anna", .flights = 2}}));
  EXPECT_TRUE(shows("asc", " 1.  Anna"));
  EXPECT_TRUE(shows("json", "\"Anna\""));
  const std::string log = sysopLog();
  EXPECT_EQ(log,
            "   #*#*# Anna Played Stormhallow.\n   Score bulletins not written (1 of 4): "
            "bulletins/scores.html: cannot be written (Is a directory)\n");
  EXPECT_FALSE(exists("bulletins/scores.html.tmp"));
}

TEST_F(BulletinsTest, ABulletinsFolderThatIsAFileCostsNothingButTheBulletins) {
  installGame(rosterFile({{.name = "Anna"}}));
  writeFile("bulletins", "not a folder\n");
  EXPECT_EQ(visit("Anna", kStart + "QY"), 0);
  EXPECT_EQ(readFile("data/characte.hlw"), rosterFile({{.name = "Anna", .flights = 2}}));
  EXPECT_EQ(readFile("bulletins"), "not a folder\n");
  EXPECT_NE(
      sysopLog().find("   Score bulletins not written (4 of 4): bulletins: cannot be made (Not a "
                      "directory)\n"),
      std::string::npos)
      << sysopLog();
}

TEST_F(BulletinsTest, ANewDayAndANewsBulletinReachTheBulletins) {
  installGame(rosterFile({{.name = "Anna", .experience = 50}, {.name = "Bert", .experience = 90}}));
  writeFile("data/date.hlw", "12/10/26\n");
  EXPECT_EQ(visit("Anna", kStart + "EYOne\rTwo\rThree\rFour\rY" + "QY"), 0);
  EXPECT_TRUE(shows("asc", "\r\nOne\r\nTwo\r\nThree\r\nFour\r\n"));
  EXPECT_TRUE(shows("json", "\"game_day\": \"12/11/26\""));
}

TEST_F(BulletinsTest, TheSysopsRerollEmptiesTheBulletins) {
  installGame(rosterFile({{.name = "Anna"}}));
  writeFile("data/record.hlw", "1\nAnna conquered Bert\n");
  WRITEBULLETINS();
  ASSERT_TRUE(shows("asc", "Anna conquered Bert"));
  EXPECT_EQ(visit("Anna", kStart + "@Y", true), 0);
  EXPECT_FALSE(shows("asc", "Anna"));
  EXPECT_TRUE(shows("json", "\"heroes\": [],"));
}

TEST_F(BulletinsTest, TheScoresCommand) {
  installGame(rosterFile({{.name = "Anna"}}));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } wrong[] = {
      {{}, 2, "name the game folder"},
      {{".", "--print", "pdf"}, 2, "unknown format \"pdf\""},
      {{".", "--print"}, 2, "--print needs a format"},
      {{".", "--colour"}, 2, "unknown option: --colour"},
      {{".", "other"}, 2, "one folder only: other"},
      {{"no-such-folder"}, 1, "no-such-folder: cannot be entered"},
  };
  for (const Case& c : wrong) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SCORESCOMMAND(c.args), c.status) << c.says;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(anyBulletin()) << c.says;
  }

  testing::internal::CaptureStdout();
  EXPECT_EQ(SCORESCOMMAND({folder, "--print=json"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("\"name\": \"Anna\""), std::string::npos);
  EXPECT_FALSE(anyBulletin());

  EXPECT_EQ(SCORESCOMMAND({folder}), 0);
  EXPECT_TRUE(shows("html", "Anna</td>"));

  // A folder that is no game folder gets no bulletins folder either.
  fs::create_directories(fs::path(folder) / "other");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SCORESCOMMAND({folder + "/other"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("data/characte.hlw: cannot be opened"),
            std::string::npos);
  EXPECT_FALSE(exists("other/bulletins"));
  fs::current_path(folder);

  writeFile("data/characte.hlw", "1\nbroken\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SCORESCOMMAND({folder}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Score bulletins not written (4 of 4): data/characte.hlw, line 3"),
            std::string::npos)
      << said;
  EXPECT_TRUE(shows("html", "Anna</td>")) << "the last good bulletins stay";
}

namespace {
PLAYERTYPE rosterHero(const std::string& name, double experience) {
  PLAYERTYPE h;
  h.NAME = name;
  h.PSEUDO = name;
  h.EXPERIENCE = experience;
  h.R = 5;
  return h;
}

LEAGUECONFIG stormLeague() {
  LEAGUECONFIG league;
  league.LEAGUE = "Storm League";
  league.BOARD = 2;
  league.NAME = "Rusty Anchor";
  return league;
}

// Board NUMBER of a league, its heroes told in no order, some of equal experience.
LEAGUEBOARD otherBoard(int number, int heroes) {
  LEAGUEBOARD board{"Board " + std::to_string(number), 0, {}};
  board.STATE.BOARD = number;
  for (int h = 0; h < heroes; ++h) {
    const double experience = ((number * 7919 + h * 104729) % 5000) * 10.0;
    board.STATE.HEROES.push_back(
        {"B" + std::to_string(number) + " H" + std::to_string(h), experience, 5, h, 0, h % 5 == 0});
  }
  return board;
}
}  // namespace

// Before another board has told the league of itself its rankings would only repeat the
// board's own: the bulletins name the board and leave the league out.
TEST_F(BulletinsTest, NoLeaguePartBeforeAnotherBoardHasTold) {
  SCOREBOARD board;
  board.HEROES = {rosterHero("Tess", 90)};
  LEAGUEPART(board, stormLeague(), {});
  EXPECT_TRUE(board.LEAGUERANKS.empty());
  for (BulletinFormat format : kBulletinFormats) {
    const std::string bulletin = RENDERBULLETIN(board, format, "2026-12-11T12:00:00+00:00");
    EXPECT_EQ(bulletin.find("League"), std::string::npos) << BULLETINFILE(format);
    EXPECT_EQ(bulletin.find("league"), std::string::npos) << BULLETINFILE(format);
  }

  installGame(rosterFile({{.name = "Anna"}}));
  fs::create_directories(fs::path(folder) / "in");
  fs::create_directories(fs::path(folder) / "out");
  writeFile("league.ini",
            "league = Storm League\nboard = 2\nname = Rusty Anchor\n"
            "address = 1:1/2\ncoordinator = 1:1/1\ncoordinator key = " +
                std::string(64, 'a') + "\noutbound = out\ninbound = in\n");
  WRITEBULLETINS();
  EXPECT_TRUE(shows("html", "<title>Stormhallow on Rusty Anchor: Hero Rankings</title>"));
  EXPECT_TRUE(shows("json", "\"board\": \"Rusty Anchor\""));
  EXPECT_FALSE(shows("json", "\"league\""));
  EXPECT_FALSE(shows("asc", "League"));
}

// A league of a thousand boards of thirty heroes: its hundred best, as the whole league's
// rankings begin, and each board's best hero; bulletins of some hundred kilobytes, not
// seventeen megabytes.
TEST_F(BulletinsTest, ALeaguesPartIsBounded) {
  SCOREBOARD board;
  for (int h = 0; h < 30; ++h) {
    board.HEROES.push_back(rosterHero("Own " + std::to_string(h), 50000 - h * 1000));
  }
  std::vector<LEAGUEBOARD> others;
  for (int n = 3; n <= 1002; ++n) {
    others.push_back(otherBoard(n, 30));
  }
  others.push_back(otherBoard(1003, 0));
  const LEAGUECONFIG league = stormLeague();
  LEAGUEPART(board, league, others);

  const std::vector<LEAGUERANK> whole = LEAGUERANKING(league, LEAGUEHEROES(board.HEROES), others);
  ASSERT_EQ(board.LEAGUERANKS.size(), LEAGUEBEST);
  for (std::size_t n = 0; n < LEAGUEBEST; ++n) {
    EXPECT_EQ(board.LEAGUERANKS[n].HERO.PSEUDO, whole[n].HERO.PSEUDO) << n;
    EXPECT_EQ(board.LEAGUERANKS[n].BOARD, whole[n].BOARD) << n;
  }
  EXPECT_EQ(board.LEAGUE, "Storm League");
  EXPECT_EQ(board.LEAGUEHEROCOUNT, 30030u);
  // One line for each board with heroes, its best as the whole rankings list it first.
  ASSERT_EQ(board.LEAGUEBOARDS.size(), 1001u);
  std::vector<std::string> seen;
  for (std::size_t n = 0; n < board.LEAGUEBOARDS.size(); ++n) {
    const LEAGUERANK& best = board.LEAGUEBOARDS[n];
    const auto first = std::find_if(whole.begin(), whole.end(),
                                    [&](const LEAGUERANK& r) { return r.BOARD == best.BOARD; });
    EXPECT_EQ(best.HERO.PSEUDO, first->HERO.PSEUDO) << best.BOARD;
    if (n > 0) {
      EXPECT_GE(board.LEAGUEBOARDS[n - 1].HERO.EXPERIENCE, best.HERO.EXPERIENCE);
    }
    seen.push_back(best.BOARD);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());

  const std::size_t most[] = {8 * 1024, 4 * 1024, 400 * 1024, 300 * 1024};
  for (std::size_t f = 0; f < std::size(kBulletinFormats); ++f) {
    const std::string bulletin =
        RENDERBULLETIN(board, kBulletinFormats[f], "2026-12-11T12:00:00+00:00");
    EXPECT_LT(bulletin.size(), most[f]) << BULLETINFILE(kBulletinFormats[f]);
  }
}
