#include "flow/rankings.h"

#include "kit/crt.h"
#include "kit/display.h"
#include "store/daily.h"
#include "store/ranks.h"
#include "store/state.h"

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
