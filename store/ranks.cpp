#include "store/ranks.h"

#include <string>
#include <utility>

#include "kit/crt.h"
#include "kit/display.h"
#include "kit/text.h"

namespace {
std::string twoWide(double x) {
  return PADL(WHOLE(x), 2);
}
}  // namespace

// An exchange sort, not a stable one: heroes of equal experience may change places,
// and the rankings have always shown them in the order it leaves.
void RANKBYEXPERIENCE(TABLE<PLAYERTYPE, MAXPLAYERS>& HEROES, int COUNT, int& FOLLOW) {
  for (int i = 1; i <= COUNT - 1; ++i) {
    for (int j = i + 1; j <= COUNT; ++j) {
      if (HEROES[j].EXPERIENCE > HEROES[i].EXPERIENCE) {
        if (j == FOLLOW) {
          FOLLOW = i;
        } else if (i == FOLLOW) {
          FOLLOW = j;
        }
        std::swap(HEROES[i], HEROES[j]);
      }
    }
  }
}

std::array<RANKPART, 3> RANKPARTS(int N, const PLAYERTYPE& HERO) {
  return {RANKPART{5, PADL(std::to_string(N), 2) + ".  "},
          RANKPART{3, PADR(HERO.PSEUDO, NAMEMAX, '.')},
          RANKPART{2, "Lev=" + twoWide(HERO.R) + "  W=" + twoWide(HERO.WINS) + "  L=" +
                          twoWide(HERO.LOSES) + "  S=" + (HERO.STATUS == 1 ? "SLAIN" : "ALIVE")}};
}

void SHOWRANK(int N) {
  SHOWENTRY(N, PLAYER[N], "");
}

void SHOWENTRY(int N, const PLAYERTYPE& HERO, std::string_view AFTER) {
  const auto [rank, name, figures] = RANKPARTS(N, HERO);
  NL();
  ANSIC(rank.COLOUR);
  PROMPT(rank.TEXT);
  ANSIC(name.COLOUR);
  PROMPT(name.TEXT);
  ANSIC(figures.COLOUR);
  PRINTA(figures.TEXT + std::string(AFTER), ABORT, NEXT);
}
