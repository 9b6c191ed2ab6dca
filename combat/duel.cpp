#include "combat/duel.h"

#include <string>

#include "combat/battle.h"
#include "store/ranks.h"
#include "kit/crt.h"
#include "kit/text.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/locks.h"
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

// The caller's own rank and slain heroes end the command without a word. A hero of the
// caller's user name is the caller's own, whatever its shown name.
bool refused(int a) {
  if (!isRank(a)) {
    return a == 0;
  }
  const PLAYERTYPE& hero = PLAYER[a];
  return hero.PSEUDO == PLAYER[B].PSEUDO || hero.NAME == PLAYER[B].NAME || hero.STATUS == 1;
}

// Asks for a rank until it names a hero within reach that no other visit holds, which
// this visit then holds; 0 when the caller's answer ends the command.
int chooseOpponent() {
  bool showAgain = true;
  for (;;) {
    if (showAgain && !showList()) {
      return 0;
    }
    NL();
    ANSIC(3);
    PROMPT("Enter the rank # of your opponent: ");
    std::string typed;
    INPUT(typed, 2);
    // The rank typed by the caller, and whether it names a hero within reach.
    const int ENEMY = VALUE(typed);
    if (refused(ENEMY)) {
      return 0;
    }
    if (HANGUP) {
      LEAVE();
    }
    const bool FINDER = isRank(ENEMY) && withinReach(ENEMY);
    if (FINDER && TAKEHERO(PLAYER[ENEMY].NAME)) {
      return ENEMY;
    }
    // A hero in a visit elsewhere is told of on one line, and the question comes again.
    showAgain = !FINDER;
    if (FINDER) {
      ANSIC(3);
      PRINT(PLAYER[ENEMY].PSEUDO + " is in Esmor just now and cannot be challenged.");
    }
  }
}

// The chosen hero is this visit's now: fought as the hero file has it, unless another
// challenger has slain it since the list was shown.
bool takeOpponent(int rank) {
  const std::string name = PLAYER[rank].NAME;
  M = rank;
  REFRESHROSTER();
  if (M == 0 || refused(M)) {
    FREEHERO(name);
    return false;
  }
  FOE = name;
  return true;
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
  const int rank = chooseOpponent();
  if (rank == 0 || !takeOpponent(rank)) {
    return;
  }
  prepareOpponent();
  BATTLE();
  // Both heroes as the fight left them, for the next challenger of either.
  SAVEROSTER();
  FREEHERO(FOE);
  FOE.clear();
}
