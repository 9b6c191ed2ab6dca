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

void SHOWRANK(int N) {
  const PLAYERTYPE& hero = PLAYER[N];
  NL();
  ANSIC(5);
  PROMPT(PADL(std::to_string(N), 2) + ".  ");
  ANSIC(3);
  PROMPT(PADR(hero.PSEUDO, NAMEMAX, '.'));
  ANSIC(2);
  PRINTA("Lev=" + twoWide(hero.R) + "  W=" + twoWide(hero.WINS) + "  L=" + twoWide(hero.LOSES) +
             "  S=" + (hero.STATUS == 1 ? "SLAIN" : "ALIVE"),
         ABORT, NEXT);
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
