// The sysop's choice of chance, through the real game: by default, and with --random
// fixed, every visit draws the same sequence, so new heroes roll alike; with --random
// system each visit is seeded by the operating system, so they do not.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
// A new caller's visit with these options, ended by a hang-up once the hero is made (a
// new hero is saved as soon as its battle cry is given).
void newHero(GameFolder& game, const std::string& user, const std::vector<std::string>& options) {
  game.writeParams(user);
  std::vector<std::string> args = options;
  args.push_back("params.txt");
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(caller::reachBattleCry(term, game.path(), args));
  ASSERT_NO_FATAL_FAILURE(caller::giveBattleCry(term, "Onward"));
  term.signal(SIGHUP);
  ASSERT_EQ(term.waitExit(), 0) << user;
}

// The line of numbers of every hero on the roster, in the order the file holds them.
std::vector<std::string> numbersLines(const GameFolder& game) {
  std::istringstream roster(game.read("data/characte.hlw"));
  std::string line;
  std::getline(roster, line);
  std::vector<std::string> lines;
  for (int heroes = std::stoi(line); heroes > 0; --heroes) {
    std::string status;
    for (int skip = 0; skip < 3; ++skip) {
      std::getline(roster, line);  // user name, shown name, battle cry
    }
    std::getline(roster, status);
    if (status == "1") {
      std::getline(roster, line);  // the slayer
    }
    std::getline(roster, line);
    lines.push_back(line);
  }
  return lines;
}

// Steel in hand, Steel in the bank and hit points: what hero creation rolls.
std::tuple<long, long, long> rolled(const std::string& numbers) {
  std::istringstream in(numbers);
  std::vector<long> n;
  for (double x = 0; in >> x;) {
    n.push_back(static_cast<long>(x));
  }
  return {n.at(11), n.at(13), n.at(8)};
}
}  // namespace

TEST(RandomOptionTest, FixedByDefaultNewHeroesRollAlike) {
  GameFolder game;
  ASSERT_NO_FATAL_FAILURE(newHero(game, "Ayla", {}));
  ASSERT_NO_FATAL_FAILURE(newHero(game, "Bram", {"--random", "fixed"}));
  const std::vector<std::string> lines = numbersLines(game);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
}

// A false failure needs all 20 visits to roll one Steel, bank and hit points. Each visit's
// 64-bit seed comes from getrandom, and splitmix64's k-th draw from a uniform seed is
// uniform over 2^53 values, so each Steel (175 + one of 100 values) has a chance of at most
// p = 1/100 + 2^-53 per value, and 20 alike a chance below p^19, about 1e-38; with the
// bank's 199 values the pair comes to about 19900^-19, 2e-82. Six visits would already be
// below one in a billion (100^-5).
TEST(RandomOptionTest, SystemSeedsEveryVisitAfresh) {
  GameFolder game;
  std::set<std::tuple<long, long, long>> rolls;
  for (int visit = 1; visit <= 20; ++visit) {
    ASSERT_NO_FATAL_FAILURE(newHero(game, "Caller " + std::to_string(visit), {"--random=system"}));
  }
  const std::vector<std::string> lines = numbersLines(game);
  ASSERT_EQ(lines.size(), 20u);
  for (const std::string& numbers : lines) {
    rolls.insert(rolled(numbers));
  }
  EXPECT_GT(rolls.size(), 1u) << game.read("data/characte.hlw");
}
