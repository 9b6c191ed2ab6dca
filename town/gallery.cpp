/*
 * Runs the shooting gallery wager, which is refused once TRIPS is above 10. It reads a wager of up
 * to five characters and checks it against the hero's gold and kMaxWager, then matches a roll
 * against kPrizes in order. The first row whose highestRoll is not below the roll pays wager times
 * factor on top of the stake, which is kept; a roll past every row takes the wager from gold.
 */
#include "town/gallery.h"

#include <string>
#include <string_view>

#include "kit/crt.h"
#include "kit/random.h"
#include "kit/text.h"
#include "store/state.h"

namespace {
// Inclusive bound: a wager of exactly 25000 is accepted.
constexpr double kMaxWager = 25000;

// Rows are tried in order, so highestRoll must rise from row to row for each band to be reachable.
struct Prize {
  int highestRoll;
  double factor;
  std::string_view message;
};

// Rolls above the last row lose the wager.
constexpr Prize kPrizes[] = {
    {3, 100, "You shot all the targets and win "},
    {15, 10, "You shot 50% of the targets and win "},
    {30, 3, "You shot %25 of the targets and win "},
};
}  // namespace

void GAMBLE() {
  NL();
  if (TRIPS > 10) {
    PRINT("The Shooting Gallery is closed until tomorrow!");
    return;
  }
  CLS();
  PRINT("  Welcome to the Shooting Gallery");
  PRINT(" Maximum wager is 25,000 Steel pieces");
  NL();
  PRT("How many Steel pieces do you wish to wager? ");
  std::string typed;
  INPUT(typed, 5);
  // A dropped line gave no answer to wager on, whatever was typed before it dropped.
  if (HANGUP) {
    return;
  }
  const double wager = VALUE(typed);
  PLAYERTYPE& hero = PLAYER[B];
  if (wager > hero.GOLD) {
    NL();
    PRINT("You do not have enough Steel !");
  }
  // An over-gold wager has had its message already; zero, negative or over-maximum wagers return
  // with no message and no roll.
  if (wager < 1 || wager > hero.GOLD || wager > kMaxWager) {
    return;
  }
  // The roll, 1 to 99.
  const int OKEA = Random(99) + 1;
  // A roll of 12 skips the first row (3) and stops at the second (15): a wager of 100 wins 1000.
  for (const Prize& prize : kPrizes) {
    if (OKEA <= prize.highestRoll) {
      const double won = wager * prize.factor;
      hero.GOLD += won;
      PRINT(std::string(prize.message) + WHOLE(won) + " Steel pieces!");
      return;
    }
  }
  hero.GOLD -= wager;
  PRINT("Sorry You Hath Lost!");
}
