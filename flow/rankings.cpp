#include "flow/rankings.h"

#include <string>

#include "kit/crt.h"
#include "kit/display.h"
#include "kit/text.h"
#include "store/daily.h"
#include "store/state.h"

namespace {
std::string twoWide(double x) {
  return PADL(WHOLE(x), 2);
}
}  // namespace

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

void PLAYERLIST() {
  CHECKDAY();
  CLS();
  NL();
  ANSIC(5);
  PRINT("Hero Rankings:");
  PRINT("!!!!!!!!!!!!!!");
  for (int n = 1; n <= NUMBER_OF_PLAYERS; ++n) {
    SHOWRANK(n);
    if (ABORT) {
      break;
    }
  }
}
