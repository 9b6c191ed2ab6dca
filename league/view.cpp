#include "league/view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "store/ranks.h"
#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "league/board.h"
#include "league/config.h"
#include "league/state.h"
#include "store/daily.h"
#include "store/state.h"

namespace {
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
  const std::vector<LEAGUERANK> ranked = LEAGUERANKING(league, ROSTERHEROES(), boards);
  CLS();
  NL();
  ANSIC(5);
  PRINT("League Rankings: " + league.LEAGUE);
  PRINT(std::string(17 + league.LEAGUE.size(), '!'));
  for (std::size_t n = 1; n <= ranked.size() && !HANGUP; ++n) {
    SHOWENTRY(static_cast<int>(n), ranked[n - 1].HERO, "  " + ranked[n - 1].BOARD);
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
