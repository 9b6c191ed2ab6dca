/*
 * Lets the hero trade characteristics. CHSTATS saves all six into saved, INCRE raises one by 1,
 * DECRE lowers one by 2, and MINISTAT shows the result. If any value is then below kFloor, or the
 * hero does not confirm, restore writes every saved value back. Quitting at INCRE changes nothing,
 * so there is nothing to restore.
 */
#include "town/status.h"

#include <string>
#include <string_view>

#include "kit/crt.h"
#include "kit/text.h"
#include "store/state.h"

namespace {
constexpr double kFloor = 6;

struct Shown {
  std::string_view line;
  std::string_view belowFloor;
};

// Indexed as CHARACTERISTIC.
constexpr TABLE<Shown, 6> kShown = {{
    {},
    {"1> Str: ", "Strength cannot go below 6"},
    {"2> Int: ", "Intelligence cannot go below 6"},
    {"3> Dex: ", "Dexterity cannot go below 6"},
    {"4> Luk: ", "Luck cannot go below 6"},
    {"5> Con: ", "Constitution cannot go below 6"},
    {"6> Chr: ", "Charisma cannot go below 6"},
}};

// The values on entry, to undo the attempt.
TABLE<double, 6> saved;

PLAYERTYPE& hero() {
  return PLAYER[B];
}

void showValues() {
  for (int n = 1; n <= 6; ++n) {
    PRINT(std::string(kShown[n].line) + WHOLE(hero().*CHARACTERISTIC[n]));
  }
  NL();
}

void restore() {
  for (int n = 1; n <= 6; ++n) {
    hero().*CHARACTERISTIC[n] = saved[n];
  }
}

// Only keys '1' to '6' reach here, since 'Q' is handled first, so this gives 1 to 6.
int chosen(unsigned char key) {
  return key - '0';
}

// False when the caller quits instead.
bool INCRE() {
  PROMPT("Increase which stat? ");
  unsigned char key = 0;
  ONEK(key, "123456Q");
  if (key == 'Q') {
    return false;
  }
  hero().*CHARACTERISTIC[chosen(key)] += 1;
  return true;
}

void DECRE() {
  PROMPT("Decrease which stat? ");
  unsigned char key = 0;
  ONEK(key, "123456");
  // The same stat may be chosen twice, for a net loss of 1; lowering a 7 to 5 fails the floor
  // check and undoes the whole trade.
  hero().*CHARACTERISTIC[chosen(key)] -= 2;
}

void MINISTAT() {
  NL();
  PRINT("Status Change:");
  PRINT("^^^^^^^^^^^^^^");
  showValues();
  // Every characteristic is checked, not only the one lowered; cleared below the floor.
  bool YAYA = true;
  for (int n = 1; n <= 6; ++n) {
    if (hero().*CHARACTERISTIC[n] < kFloor) {
      NL();
      PRINT(kShown[n].belowFloor);
      YAYA = false;
    }
  }
  if (!YAYA) {
    restore();
    return;
  }
  YNQ("Is this correct? ");
  if (!YN()) {
    restore();
  }
}
}  // namespace

void CHSTATS() {
  CLS();
  // saved must be filled before INCRE changes anything, because restore reads it.
  for (int n = 1; n <= 6; ++n) {
    saved[n] = hero().*CHARACTERISTIC[n];
  }
  PRINT("Status Change:");
  PRINT("@@@@@@@@@@@@@");
  PRINT("You may increase any stat by one,");
  PRINT("yet you must decrease another by two.");
  NL();
  showValues();
  const bool PARTONE = INCRE();
  if (!PARTONE) {
    return;
  }
  DECRE();
  MINISTAT();
}
