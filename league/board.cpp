#include "league/board.h"

#include <algorithm>
#include <string>

#include "kit/display.h"
#include "kit/door.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/records.h"
#include "store/state.h"

namespace {
long whole(double x) {
  return std::clamp<long>(ROUNDED(x), -999999999, 999999999);
}
}  // namespace

std::vector<LEAGUEHERO> LEAGUEHEROES(const std::vector<PLAYERTYPE>& from) {
  std::vector<LEAGUEHERO> heroes;
  for (const PLAYERTYPE& p : from) {
    heroes.push_back(LEAGUEHERO{p.PSEUDO, p.EXPERIENCE, whole(p.R), whole(p.WINS), whole(p.LOSES),
                                p.STATUS == 1});
  }
  std::stable_sort(heroes.begin(), heroes.end(), [](const LEAGUEHERO& a, const LEAGUEHERO& b) {
    return a.EXPERIENCE > b.EXPERIENCE;
  });
  return heroes;
}

std::vector<LEAGUEHERO> ROSTERHEROES() {
  return LEAGUEHEROES({PLAYER.begin() + 1, PLAYER.begin() + 1 + NUMBER_OF_PLAYERS});
}

BOARDSTATE THISBOARD(int board) {
  BOARDSTATE state;
  state.BOARD = board;
  FolderLock lock;
  READROSTER();
  state.DAY = READDAY();
  READLA();
  state.HEROES = ROSTERHEROES();
  for (int i = 1; i <= NUMBER; ++i) {
    state.RECORDS.push_back(RESULT[i]);
  }
  TextFile news;
  if (news.open(GFILESPATH + "bullet.hlw")) {
    while (!news.eof() && state.NEWS.size() < NEWSMAX) {
      // Another board shows the words; the colour codes are ours.
      state.NEWS.push_back(PLAINTEXT(news.readLine(std::string::npos)));
    }
  }
  return state;
}
