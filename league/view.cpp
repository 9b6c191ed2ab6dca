#include "league/view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/text.h"
#include "league/board.h"
#include "league/config.h"
#include "league/state.h"
#include "store/daily.h"
#include "store/state.h"

namespace {
struct Ranked {
  const LEAGUEHERO* hero;
  const std::string* board;
};

// The other boards as this board last heard of them; none when the league's state cannot
// be read, which the sysop log tells rather than ending the visit.
bool otherBoards(LEAGUECONFIG& league, std::vector<LEAGUEBOARD>& boards) {
  if (!LEAGUEPLAYED(league)) {
    return false;
  }
  try {
    boards = OTHERBOARDS(league, READSTATE(""));
  } catch (const FatalError& e) {
    SYSOPLOG(std::string("The league is not shown: ") + e.what());
  }
  return true;
}

std::string twoWide(long x) {
  return PADL(std::to_string(x), 2);
}

// As the board's own rankings, with the board's name, cut to stay on an 80-column line.
constexpr std::size_t kBoardShown = 15;

void showRank(std::size_t n, const Ranked& r) {
  NL();
  ANSIC(5);
  PROMPT(PADL(std::to_string(n), 3) + ". ");
  ANSIC(3);
  PROMPT(PADR(r.hero->NAME, NAMEMAX, '.'));
  ANSIC(2);
  PRINTA("Lev=" + twoWide(r.hero->LEVEL) + "  W=" + twoWide(r.hero->WINS) +
             "  L=" + twoWide(r.hero->LOSES) + "  S=" + (r.hero->SLAIN ? "SLAIN" : "ALIVE") + "  " +
             r.board->substr(0, kBoardShown),
         ABORT, NEXT);
}
}  // namespace

std::string_view LEAGUEKEYS() {
  LEAGUECONFIG league;
  return LEAGUEPLAYED(league) ? "I" : "";
}

void LEAGUERANKINGS() {
  LEAGUECONFIG league;
  std::vector<LEAGUEBOARD> boards;
  if (!otherBoards(league, boards)) {
    return;
  }
  CHECKDAY();
  const std::vector<LEAGUEHERO> own = ROSTERHEROES();
  std::vector<Ranked> ranked;
  for (const LEAGUEHERO& hero : own) {
    ranked.push_back({&hero, &league.NAME});
  }
  for (const LEAGUEBOARD& board : boards) {
    for (const LEAGUEHERO& hero : board.STATE.HEROES) {
      ranked.push_back({&hero, &board.NAME});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.hero->EXPERIENCE > b.hero->EXPERIENCE;
  });
  CLS();
  NL();
  ANSIC(5);
  PRINT("League Rankings: " + league.LEAGUE);
  PRINT(std::string(17 + league.LEAGUE.size(), '!'));
  for (std::size_t n = 1; n <= ranked.size() && !HANGUP; ++n) {
    showRank(n, ranked[n - 1]);
    if (ABORT) {
      break;
    }
  }
}

void LEAGUENEWS() {
  LEAGUECONFIG league;
  std::vector<LEAGUEBOARD> boards;
  if (!otherBoards(league, boards)) {
    return;
  }
  for (const LEAGUEBOARD& board : boards) {
    const auto& news = board.STATE.NEWS;
    if (std::all_of(news.begin(), news.end(), [](const std::string& l) { return l.empty(); })) {
      continue;
    }
    ANSIC(5);
    PRINT("News from " + board.NAME + ":");
    for (const std::string& line : news) {
      ANSIC(3);
      PRINT(line);
    }
  }
}

void LEAGUEMENU() {
  if (!LEAGUEKEYS().empty()) {
    ANSIC(2);
    PROMPT("  [I]");
    ANSIC(1);
    PRINT(" The league's rankings, every board's heroes");
  }
}
