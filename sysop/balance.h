#pragma once
// The balance of a game's data: heroes played by a simple bot on the game's own combat
// code, over the screen model with a seeded random source, on a scratch copy of the game
// folder. How long heroes take to rise, and for each level band how fights in each area
// end.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Fights of a hero of one level band in one area.
struct BANDTALLY {
  int level = 0;
  int weapon = 0;
  int armour = 0;
  int area = 0;  // 1 to 5
  long won = 0;
  long fled = 0;
  long lost = 0;
  long visits = 0;
  double experience = 0;
  double steel = 0;
};

struct BALANCE {
  std::string folder;  // the game folder whose data were played, as an absolute path
  std::uint64_t seed = 0;
  std::string madeAt;  // when the play ended, as the bulletins give a time
  int careers = 0;
  // Level: the day each career that reached it did so, earliest first.
  std::map<int, std::vector<int>> daysToLevel;
  std::vector<BANDTALLY> bands;
};

constexpr int kBalanceDays = 365;
constexpr int kBalanceVisitsPerDay = 3;
constexpr int kBalanceBandVisits = 200;
constexpr int kBalanceAreas = 5;

// What PROGRESS hears: the careers, then the level bands, done of total.
enum class BALANCESTEP { kCareers, kBands };

// Plays CAREERS careers, then the level bands, on the data files of the game folder FOLDER
// (checked beforehand), which stays untouched. The same SEED gives the same balance.
BALANCE PLAYBALANCE(const std::string& FOLDER, int CAREERS, std::uint64_t SEED,
                    const std::function<void(BALANCESTEP, int, int)>& PROGRESS);
