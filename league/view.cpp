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
// An entry of the rankings ends with a blank: on a line of 80 columns, what it says fits in
// 78, whatever the board's name.
constexpr std::size_t kEntryRoom = 78;

// The other boards as this board last heard of them; none when the league's state cannot
// be read, which the sysop log tells rather than ending the visit. A broken state is set
// aside, told once, and the league shows no other board until the next digest.
bool otherBoards(LEAGUECONFIG& league, std::vector<LEAGUEBOARD>& boards) {
  if (!LEAGUEPLAYED(league)) {
    return false;
  }
  try {
    std::string setAside;
    const LEAGUESTATE state = RECOVERSTATE("", setAside);
    if (!setAside.empty()) {
      SYSOPLOG(setAside);
    }
    boards = OTHERBOARDS(league, state);
  } catch (const FatalError& e) {
    SYSOPLOG(std::string("The league is not shown: ") + e.what());
  }
  return true;
}

// The hero's board after its entry at rank N, its name cut to what the line leaves.
std::string boardAfter(int n, const LEAGUERANK& rank) {
  std::size_t used = 2;
  for (const RANKPART& part : RANKPARTS(n, rank.HERO)) {
    used += part.TEXT.size();
  }
  return used >= kEntryRoom ? "" : "  " + rank.BOARD.substr(0, kEntryRoom - used);
}
}  // namespace

void LEAGUESTART() {
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  if (READLEAGUE("", league, faults) != LEAGUEFILE::FAULTY) {
    return;
  }
  const std::string more = faults.size() == 1 ? ""
                                              : " (and " + std::to_string(faults.size() - 1) +
                                                    " more: stormhallow-check lists them)";
  SYSOPLOG("The league is not played: " + faults[0] + more);
}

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
    const int rank = static_cast<int>(n);
    SHOWENTRY(rank, ranked[n - 1].HERO, boardAfter(rank, ranked[n - 1]));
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
