/*
 * Prints the current hero's character sheet, including battles and fights left, hit points, and
 * the weapon and armour names.
 */
#include "town/sheet.h"

#include <string>

#include "kit/crt.h"
#include "kit/text.h"
#include "store/state.h"

void STATSHOW() {
  const PLAYERTYPE& p = PLAYER[B];
  CLS();
  ANSIC(5);
  PRINT("Name: " + p.PSEUDO + "   Level: " + ROUNDTEXT(p.R));
  ANSIC(3);
  PRINT("W/L: " + ROUNDTEXT(p.WINS) + "/" + ROUNDTEXT(p.LOSES) + "   Exp: " + WHOLE(p.EXPERIENCE));
  NL();
  ANSIC(4);
  PRINT("Steel  (in hand): " + WHOLE(p.GOLD));
  ANSIC(4);
  PRINT("Steel  (in bank): " + WHOLE(p.BANK));
  NL();
  ANSIC(2);
  // Battles are 3 minus DOG and fights 10 minus TRIPS; a SHIELD of 40 and DAMAGE of 15 print
  // 25(40).
  PRINT("Battles: " + std::to_string(3 - DOG) + "   Retreats: " + std::to_string(p.FLIGHTS) +
        "    Fights: " + std::to_string(10 - TRIPS) + "   Hps: " + WHOLE(p.SHIELD - p.DAMAGE) +
        "(" + WHOLE(p.SHIELD) + ")");
  NL();
  ANSIC(3);
  PRINT("Weapon: " + WNAME[ROUNDED(p.WEAPON)] + "     Armor: " + SNAME[ROUNDED(p.VEHICLE)]);
}
