// Micro-benchmarks of the game's hot spots, in-process on the screen model: the roster of
// 30 heroes read and written, the score bulletins of that roster, the word wrap of a long
// coloured line, a long battle; and the hand-over of the game's lock from one process to
// a waiting one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "combat/battle.h"
#include "kit/console.h"
#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/lockwait.h"
#include "kit/screen_model.h"
#include "publish/bulletins.h"
#include "store/herofile.h"
#include "store/state.h"

namespace fs = std::filesystem;

namespace {
// Every benchmark runs on the screen model in a game folder of its own.
class World {
 public:
  World() {
    folder_ = fs::temp_directory_path() / ("stormhallow-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "data");
    fs::create_directories(folder_ / "text");
    fs::current_path(folder_);
    std::ofstream("data/date.hlw") << "12/11/26\n";
    std::ofstream("data/record.hlw") << "2\nSir Hero the 2th conquered Sir Hero the 4th\n"
                                     << "Sir Hero the 5th conquered Sir Hero the 1th\n";
    std::ofstream("text/bullet.hlw") << "\x03"
                                        "2The bridge at Karn is open again.\n"
                                     << "\x01HTolls are \x01Rdoubled\x01N until spring.\n\n\n";
    RESETWORLD();
    CRT = &screen;
    OKANSI = true;
  }
  ~World() {
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder_);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  ScreenModel screen;

 private:
  fs::path folder_;
};

// A full roster, on file and in memory, with the caller's hero first.
void fillRoster() {
  NUMBER_OF_PLAYERS = MAXPLAYERS;
  B = 1;
  for (int i = 1; i <= MAXPLAYERS; ++i) {
    PLAYERTYPE& p = PLAYER[i];
    p.NAME = "Caller Number " + std::to_string(i);
    p.PSEUDO = "Sir Hero the " + std::to_string(i) + "th";
    p.GASPD = "For the glory of Esmor and the " + std::to_string(i) + "th banner!";
    p.STATUS = i % 3 == 0 ? 1 : 0;
    p.KILLER = "Caller Number 1";
    p.STRENGTH = 10 + i % 7;
    p.INTELLIGENCE = 9 + i % 5;
    p.LUCK = 11;
    p.DEXTERITY = 12;
    p.CONSTITUTION = 13;
    p.CHARISMA = 14;
    p.EXPERIENCE = 1234.5 * i;
    p.R = 1 + i % 20;
    p.SHIELD = 40 + i;
    p.WEAPON = 1 + i % 25;
    p.VEHICLE = 1 + (i * 7) % 25;
    p.GOLD = 98765.5;
    p.FLIGHTS = 3;
    p.BANK = 123456;
    p.WINS = i;
    p.LOSES = i / 2;
    p.PLUS = i % 4;
  }
  WRITEROSTER();
}

// LEAVE saves the roster, merged with the file, and ends the visit.
void saveRoster() {
  try {
    LEAVE();
  } catch (const VisitEnd&) {
  }
}

void BM_ReadRoster(benchmark::State& state) {
  World world;
  fillRoster();
  for (auto _ : state) {
    READROSTER();
    benchmark::DoNotOptimize(PLAYER[MAXPLAYERS].BANK);
  }
}
BENCHMARK(BM_ReadRoster);

void BM_WriteRoster(benchmark::State& state) {
  World world;
  fillRoster();
  for (auto _ : state) {
    saveRoster();
    world.screen.clearTranscript();
  }
}
BENCHMARK(BM_WriteRoster)->Unit(benchmark::kMicrosecond);

// A save's bulletins when every one shows something new (the news changed), and when
// none does (checked and left alone): a visit's end costs one or the other, and a visit
// that makes a hero or begins a game day one more each.
void BM_WriteBulletins(benchmark::State& state) {
  World world;
  fillRoster();
  const bool changed = state.range(0) != 0;
  int n = 0;
  WRITEBULLETINS();
  for (auto _ : state) {
    if (changed) {
      state.PauseTiming();
      std::ofstream("text/bullet.hlw") << "News " << ++n << "\n";
      state.ResumeTiming();
    }
    WRITEBULLETINS();
  }
}
BENCHMARK(BM_WriteBulletins)->ArgName("changed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// 240 characters of words with Ctrl-C and Ctrl-A colour codes among them.
std::string colouredLine() {
  std::string line;
  const std::string words[] = {
      "\x03"
      "4Esmor",
      "the",
      "\x01"
      "Hbright",
      "\x01"
      "Rred",
      "banner",
      "\x03"
      "7flies",
      "over",
      "\x01"
      "2the",
      "old",
      "keep",
      "\x01"
      "Nand",
      "its",
      "walls"};
  for (std::size_t i = 0; line.size() < STRTMAX; ++i) {
    line += words[i % std::size(words)] + " ";
  }
  return line.substr(0, STRTMAX);
}

void BM_WordWrapColouredLine(benchmark::State& state) {
  World world;
  const std::string line = colouredLine();
  bool abort = false;
  bool next = false;
  for (auto _ : state) {
    PRINTA(line, abort, next);
    world.screen.clearTranscript();
  }
}
BENCHMARK(BM_WordWrapColouredLine);

// Neither side can fall, and fleeing always works: 500 passes of B are 1,000 blows.
void setUpEndlessBattle() {
  NUMBER_OF_PLAYERS = 1;
  B = 1;
  PLAYERTYPE& hero = PLAYER[B];
  hero.NAME = "Bench";
  hero.STRENGTH = 10;
  hero.DEXTERITY = 10;
  hero.LUCK = 10;
  hero.ATTACK = 5;
  hero.POWER = 5;
  hero.VEHICLE = 5;
  hero.SHIELD = 1e12;
  hero.DAMAGE = 0;
  OPP.NAME = "Training Dummy";
  OPP.SHIELD = 1e12;
  OPP.WEAPON = 2;
  OPP.WEAPON2 = 2;
  OPP.VEHICLE = 5;
  OPP.LUCK = 5;
  OPP.STRENGTH = 5;
  OPP.DEXTERITY = 1;
  VARY = 1;
  VARY2 = 1;
  PLAY = true;
  DOGA = false;
}

void BM_Battle1000Blows(benchmark::State& state) {
  World world;
  const std::string keys = std::string(500, 'B') + "F";
  for (auto _ : state) {
    state.PauseTiming();
    setUpEndlessBattle();
    world.screen.clearTranscript();
    world.screen.type(keys);
    state.ResumeTiming();
    BATTLE();
  }
  state.counters["blows"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Battle1000Blows)->Unit(benchmark::kMillisecond);

// Another process gives a hero back while a visit waits for it: the time from the one to
// the visit holding the hero's lock.
void BM_LockHandOver(benchmark::State& state) {
  constexpr off_t kHeroByte = 1234567;
  World world;
  BlockingLockWait wait;
  for (auto _ : state) {
    int given[2];
    if (pipe(given) != 0) {
      state.SkipWithError("pipe");
      break;
    }
    const pid_t holder = fork();
    if (holder == 0) {
      const int fd = open("data/visits.lck", O_RDWR | O_CREAT, 0666);
      struct flock hero = LOCKRANGE(F_WRLCK, kHeroByte, 1);
      fcntl(fd, F_OFD_SETLK, &hero);
      auto at = std::chrono::steady_clock::now();
      ssize_t ignored = write(given[1], &at, sizeof at);
      // Long enough for the visit to be waiting.
      usleep(5000);
      at = std::chrono::steady_clock::now();
      hero.l_type = F_UNLCK;
      fcntl(fd, F_OFD_SETLK, &hero);
      ignored = write(given[1], &at, sizeof at);
      (void)ignored;
      _exit(0);
    }
    std::chrono::steady_clock::time_point at;
    const int fd = open("data/visits.lck", O_RDWR | O_CREAT, 0666);
    const bool held = read(given[0], &at, sizeof at) == sizeof at;
    const bool taken = held && wait.TAKE(fd, kHeroByte, 5000);
    const auto took = std::chrono::steady_clock::now();
    if (!taken || read(given[0], &at, sizeof at) != sizeof at) {
      state.SkipWithError("the lock was not handed over");
    }
    state.SetIterationTime(std::chrono::duration<double>(took - at).count());
    close(fd);
    close(given[0]);
    close(given[1]);
    waitpid(holder, nullptr, 0);
  }
}
BENCHMARK(BM_LockHandOver)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
