#include "sysop/balance.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "combat/areas.h"
#include "combat/victory.h"
#include "kit/console.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/random.h"
#include "kit/screen_model.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "store/state.h"
#include "store/tables.h"

namespace fs = std::filesystem;

namespace {
constexpr int kEncounters = 11;
// The lowest level at which the bot hunts in each area.
constexpr int kAreaLevel[kBalanceAreas] = {1, 3, 6, 10, 16};
constexpr int kBands[] = {1, 3, 5, 8, 10, 13, 16, 20, 24};
// The bot flees below this share of its hit points.
constexpr double kFleeBelow = 0.35;
constexpr double kHealAbove = 0.5;

void (*const AREA[kBalanceAreas])() = {AFIGHT, BFIGHT, CFIGHT, DFIGHT, EFIGHT};

// Plays the caller: fights on while it has the strength, flees when it has not, and picks
// up whatever a monster drops.
class Bot : public ScreenModel {
 public:
  unsigned char READKEY() override {
    const std::string& seen = transcript();
    const bool combat = seen.size() >= 9 && seen.compare(seen.size() - 9, 9, "(B,F,S): ") == 0;
    clearTranscript();
    if (!combat) {
      return 'Y';
    }
    const PLAYERTYPE& hero = PLAYER[B];
    // A monster too quick to outrun is fought to the end.
    if (hero.SHIELD - hero.DAMAGE < kFleeBelow * hero.SHIELD && fleeKeys - fleesAtStart < 20) {
      ++fleeKeys;
      return 'F';
    }
    return 'B';
  }
  int fleeKeys = 0;
  int fleesAtStart = 0;
};

// The bot's hero alone on the roster, with a fresh form for the visit.
void enter(const PLAYERTYPE& hero) {
  NUMBER_OF_PLAYERS = 1;
  B = 1;
  PLAYER[1] = hero;
  PLAY = true;
  VARY = SUPPLANT();
}

void newHero() {
  enter(PLAYERTYPE{});
  PLAYERTYPE& hero = PLAYER[1];
  hero.NAME = hero.PSEUDO = "Bot";
  for (double* stat : {&hero.STRENGTH, &hero.INTELLIGENCE, &hero.LUCK, &hero.DEXTERITY,
                       &hero.CONSTITUTION, &hero.CHARISMA}) {
    *stat = 12;
  }
  hero.R = hero.WEAPON = hero.VEHICLE = 1;
  hero.SHIELD = 13 + Random() * 4;
  hero.GOLD = 175 + Random(100);
}

// The clerics' price: eight Steel a point per level. The bot sees them only when half
// its hit points are gone.
void heal() {
  PLAYERTYPE& hero = PLAYER[B];
  if (hero.DAMAGE < kHealAbove * hero.SHIELD) {
    return;
  }
  const double rate = 8 * hero.R;
  const double points = std::min(hero.DAMAGE, std::max(0.0, hero.GOLD) / rate);
  hero.DAMAGE -= points;
  hero.GOLD -= points * rate;
}

// Buys the next weapon or armour, the lower first, while the Steel lasts.
void shop() {
  PLAYERTYPE& hero = PLAYER[B];
  for (;;) {
    double& item = hero.WEAPON <= hero.VEHICLE ? hero.WEAPON : hero.VEHICLE;
    const int next = static_cast<int>(item) + 1;
    // Keep something for the clerics.
    if (next > MAXITEMS || COST[next] + 2 * hero.R * hero.SHIELD > hero.GOLD) {
      break;
    }
    hero.GOLD -= COST[next];
    item = next;
  }
  hero.ATTACK = FIND1();
  hero.POWER = FIND2();
}

// One visit of 11 encounters in one area (0 to 4); false when the hero died.
bool visit(Bot& bot, int area, BANDTALLY& tally) {
  PLAYERTYPE& hero = PLAYER[B];
  TRIPS = 0;
  hero.DAMAGE = 0;
  ++tally.visits;
  for (int n = 0; n < kEncounters; ++n) {
    heal();
    const double experience = hero.EXPERIENCE;
    const double steel = hero.GOLD;
    const int flees = bot.fleeKeys;
    bot.fleesAtStart = flees;
    try {
      AREA[area]();
    } catch (const VisitEnd&) {
      ++tally.lost;
      tally.experience += hero.EXPERIENCE - experience;
      return false;
    }
    tally.experience += hero.EXPERIENCE - experience;
    tally.steel += hero.GOLD - steel;
    if (hero.EXPERIENCE > experience) {
      ++tally.won;
    } else if (bot.fleeKeys > flees) {
      ++tally.fled;
    }
    LEVELUPDATE();
  }
  return true;
}

// Up an area after a visit mostly won, once the level allows it; down after a poor one.
int nextArea(int area, const BANDTALLY& last) {
  const long fights = last.won + last.fled + last.lost;
  const double won = fights == 0 ? 0 : static_cast<double>(last.won) / static_cast<double>(fights);
  if (won >= 0.8 && area + 1 < kBalanceAreas && kAreaLevel[area + 1] <= PLAYER[B].R) {
    return area + 1;
  }
  if (won < 0.5 && area > 0) {
    return area - 1;
  }
  return area;
}

struct Career {
  std::map<int, int> dayOfLevel;
  std::map<int, PLAYERTYPE> heroAtLevel;
};

// A hero's first year, or until it has no level left to reach.
Career career(Bot& bot) {
  Career c;
  newHero();
  int area = 0;
  for (int day = 1; day <= kBalanceDays && c.dayOfLevel.count(MAXLEVELS) == 0; ++day) {
    for (int v = 0; v < kBalanceVisitsPerDay; ++v) {
      VARY = SUPPLANT();
      shop();
      BANDTALLY last;
      visit(bot, area, last);
      area = nextArea(area, last);
      LEVELUPDATE();
      const int level = static_cast<int>(PLAYER[B].R);
      if (c.dayOfLevel.count(level) == 0) {
        c.dayOfLevel[level] = day;
        c.heroAtLevel[level] = PLAYER[B];
      }
    }
  }
  return c;
}

BANDTALLY band(Bot& bot, int level, const PLAYERTYPE& profile, int area) {
  BANDTALLY tally;
  tally.level = level;
  tally.weapon = static_cast<int>(profile.WEAPON);
  tally.armour = static_cast<int>(profile.VEHICLE);
  tally.area = area + 1;
  for (int v = 0; v < kBalanceBandVisits; ++v) {
    enter(profile);
    PLAYER[1].GOLD = 1e9;
    PLAYER[1].ATTACK = FIND1();
    PLAYER[1].POWER = FIND2();
    visit(bot, area, tally);
  }
  return tally;
}

// A copy of the game folder to play in, and the current folder while it lives: a death
// saves the roster and writes the score bulletins there. In memory where there is a
// folder for it; an empty roster, which the bot's hero always finds room in.
class Scratch {
 public:
  explicit Scratch(const std::string& folder)
      : data_(DATAPATH), text_(GFILESPATH), previous_(fs::current_path()) {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string name = (base / "stormhallow-balance-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      throw FatalError(name + ": cannot be made (" + std::strerror(errno) + ")");
    }
    path_ = name;
    // A copy that fails part way (a full disk) leaves no scratch folder behind.
    try {
      for (const char* sub : {"data", "text"}) {
        if (fs::is_directory(fs::path(folder) / sub)) {
          fs::copy(fs::path(folder) / sub, path_ / sub, fs::copy_options::recursive);
        }
      }
      fs::current_path(path_);
      DATAPATH = "data/";
      GFILESPATH = "text/";
      SAVEFILE(DATAPATH + "characte.hlw", "0\n");
    } catch (const fs::filesystem_error& e) {
      giveBack();
      throw FatalError(e.what());
    } catch (...) {
      giveBack();
      throw;
    }
  }
  ~Scratch() { giveBack(); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

 private:
  void giveBack() {
    DATAPATH = data_;
    GFILESPATH = text_;
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }

  std::string data_;
  std::string text_;
  fs::path previous_;
  fs::path path_;
};

// The console and the random source of the caller, given back however the play ends.
class Borrowed {
 public:
  Borrowed(Console& console, RandomSource& random) : crt_(CRT), rng_(RNG) {
    CRT = &console;
    RNG = &random;
  }
  ~Borrowed() {
    CRT = crt_;
    RNG = rng_;
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;

 private:
  Console* crt_;
  RandomSource* rng_;
};
}  // namespace

BALANCE PLAYBALANCE(const std::string& FOLDER, int CAREERS, std::uint64_t SEED,
                    const std::function<void(BALANCESTEP, int, int)>& PROGRESS) {
  RESETSTATE();
  BALANCE balance;
  balance.folder = fs::absolute(FOLDER).lexically_normal().string();
  if (balance.folder.size() > 1 && balance.folder.back() == '/') {
    balance.folder.pop_back();
  }
  balance.seed = SEED;
  Scratch scratch(FOLDER);
  Bot bot;
  SeededRandom random(SEED);
  const Borrowed borrowed(bot, random);
  LOADTABLES();

  balance.careers = CAREERS;
  std::map<int, PLAYERTYPE> profiles;
  for (int k = 0; k < CAREERS; ++k) {
    const Career c = career(bot);
    for (const auto& [level, day] : c.dayOfLevel) {
      balance.daysToLevel[level].push_back(day);
      profiles.try_emplace(level, c.heroAtLevel.at(level));
    }
    PROGRESS(BALANCESTEP::kCareers, k + 1, CAREERS);
  }
  for (auto& [level, days] : balance.daysToLevel) {
    std::sort(days.begin(), days.end());
  }
  int done = 0;
  for (int level : kBands) {
    if (profiles.count(level) != 0) {
      for (int area = 0; area < kBalanceAreas; ++area) {
        balance.bands.push_back(band(bot, level, profiles[level], area));
      }
    }
    PROGRESS(BALANCESTEP::kBands, ++done, static_cast<int>(std::size(kBands)));
  }
  RESETSTATE();
  balance.madeAt = MADEAT();
  return balance;
}
