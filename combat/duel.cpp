#include "combat/duel.h"

#include <string>

#include "combat/battle.h"
#include "flow/rankings.h"
#include "kit/crt.h"
#include "kit/text.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
bool isRank(int a) {
  return a >= 1 && a <= NUMBER_OF_PLAYERS;
}

// At most three levels below the caller; any level above.
bool withinReach(int a) {
  return PLAYER[a].R > PLAYER[B].R - 4;
}

// Lists the heroes within reach; false when the caller has no one to fight.
bool showList() {
  CLS();
  ANSIC(4);
  PRINT("Battle Another Hero:");
  PRINT("********************");
  if (NUMBER_OF_PLAYERS == 1) {
    PRINT("You are the only hero on Esmor!");
    return false;
  }
  // A stop key left from an earlier list must not hide this one.
  ABORT = false;
  for (int a = 1; a <= NUMBER_OF_PLAYERS && !ABORT; ++a) {
    if (HANGUP) {
      LEAVE();
    }
    if (withinReach(a)) {
      SHOWRANK(a);
    }
  }
  return true;
}

// The caller's own rank and slain heroes end the command without a word.
bool refused(int a) {
  return a == 0 || (isRank(a) && (PLAYER[a].PSEUDO == PLAYER[B].PSEUDO || PLAYER[a].STATUS == 1));
}

void prepareOpponent() {
  const PLAYERTYPE& defender = PLAYER[M];
  OPP.NAME = defender.PSEUDO;
  OPP.SHIELD = defender.SHIELD;
  VARY2 = SUPPLANT();
  DOGA = true;
  DOG += 1;
  OPP.WEAPON = FIND1(defender.WEAPON);
  OPP.WEAPON2 = FIND2(defender.WEAPON);
  OPP.VEHICLE = defender.VEHICLE;
  OPP.LUCK = defender.LUCK;
  OPP.STRENGTH = defender.STRENGTH;
  OPP.DEXTERITY = defender.DEXTERITY;
  OPP.GOLD = defender.GOLD < 0 ? 0 : defender.GOLD;
  Z = defender.EXPERIENCE / 10;
}
}  // namespace

void DOGGIE() {
  if (DOG > 3) {
    return;
  }
  NL();
  CHECKDAY();
  // The rank typed by the caller, and whether it names a hero within reach.
  int ENEMY = 0;
  bool FINDER = false;
  do {
    if (!showList()) {
      return;
    }
    NL();
    ANSIC(3);
    PROMPT("Enter the rank # of your opponent: ");
    std::string typed;
    INPUT(typed, 2);
    ENEMY = VALUE(typed);
    if (refused(ENEMY)) {
      return;
    }
    if (HANGUP) {
      LEAVE();
    }
    FINDER = isRank(ENEMY) && withinReach(ENEMY);
  } while (!FINDER);
  M = ENEMY;
  prepareOpponent();
  BATTLE();
}
