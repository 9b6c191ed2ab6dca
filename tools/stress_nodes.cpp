// The stress run of several nodes at once: real games in pseudo-terminals, as many at once
// as a board has nodes, play visits of deposits, monster fights and hero fights in one
// game folder, and a random fifth of them are killed at a random moment. A ledger of what
// every visit showed of its own hero checks that the next visit of that hero finds it so,
// and at the end that the roster is whole, no hero is lost, and every hero whose last
// visit was completed is on file as that visit left it.
//
//   stress_nodes --game BIN --check BIN --demo DIR --work DIR [--nodes N] [--visits N]
//                [--seed N]

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/terminal.h"

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

struct Settings {
  std::string game;
  std::string check;
  std::string demo;
  std::string work;
  int nodes = 6;
  int visits = 300;
  unsigned seed = 1;
};

// Heroes per node, and how many of them start on the roster (the rest are new callers).
// Those on the roster start at level 12 with 50 wins: the hero fights are among them (a
// new hero is out of their reach and never challenges), and none of them loses often
// enough for the Evil Wizard, so that every fight adds one win and one loss to the roster.
constexpr int kHeroesPerNode = 3;
constexpr int kNewcomersPerNode = 1;
constexpr int kSeasonedLevel = 12;
constexpr int kSeasonedWins = 50;
constexpr int kBlowsBeforeFleeing = 40;

bool isNewcomer(int k) {
  return k > kHeroesPerNode - kNewcomersPerNode;
}
// A new game day every so many visits of a node.
constexpr int kVisitsPerDay = 8;
// A visit that takes longer than this has hung.
constexpr int kVisitLimitMs = 180000;

// Where the game waits for a key, and how the caller answers.
enum Prompt { kPause, kCommand, kCombat, kDrop, kRank, kCry, kYes, kQuit };
const std::vector<std::string> kPrompts = {"[Pause]",
                                           "Command (?):",
                                           "(B,F,S):",
                                           "Do you want to get it?",
                                           "Enter the rank # of your opponent:",
                                           ">",
                                           "Is this correct?",
                                           "LEAVE ESMOR? Are you sure?"};

std::string heroName(int node, int k) {
  return "N" + std::to_string(node) + "H" + std::to_string(k);
}

// What a node's own visits last showed of a hero: what only the hero's own visits change.
struct Known {
  bool known = false;
  long bank = 0;
  long experience = 0;
};

enum class End { kQuit, kGameEnded, kKilled, kHung, kBadStatus };

struct Visit {
  std::string hero;
  End end = End::kQuit;
  int signal = 0;
  int status = 0;
  bool reachedPrompt = false;
  bool loginChecked = false;   // the login's sheet was read
  bool loginCompared = false;  // and the hero's last visit was completed: it must match
  bool loginMatched = true;
  std::string loginSeen;
  Known last;
  int heroFights = 0;
  int refusedInVisit = 0;
  int monsterFights = 0;
  int deposits = 0;
  long ms = 0;
  // Each key wait met and the keys answered, for a look when the ledger disagrees; never
  // empty, so that the ledger's fields stay in step.
  std::string script = "~";
};

long numberAfter(const std::string& screen, const std::string& label, bool& found) {
  const std::size_t at = screen.find(label);
  found = at != std::string::npos;
  return found ? std::atol(screen.c_str() + at + label.size()) : 0;
}

// The caller's own hero as the character sheet on the screen shows it.
bool readSheet(const PtyTerminal& term, Known& into) {
  const std::string screen = term.screenText();
  bool bank = false;
  bool exp = false;
  const long b = numberAfter(screen, "Steel  (in bank): ", bank);
  const long e = numberAfter(screen, "   Exp: ", exp);
  if (bank && exp) {
    into = {true, b, e};
  }
  return bank && exp;
}

// One node: plays its heroes' visits one after another.
class Node {
 public:
  Node(const Settings& s, int node) : s_(s), node_(node), rng_(s.seed * 7919 + node) {
    for (int k = 1; k <= kHeroesPerNode; ++k) {
      heroes_.push_back(heroName(node, k));
    }
  }

  void run(int visits, std::ostream& ledger) {
    std::map<std::string, Known> known;
    for (int n = 1; n <= visits; ++n) {
      if (node_ == 1 && n % kVisitsPerDay == 0) {
        newDay();
      }
      const std::size_t k = pick(heroes_.size());
      const std::string& hero = heroes_[k];
      Visit v = play(hero, known[hero], isNewcomer(static_cast<int>(k) + 1) ? "+1" : "+1A");
      known[hero] = (v.end == End::kQuit || v.end == End::kGameEnded) ? v.last : Known{};
      write(ledger, v);
    }
    for (const auto& [hero, k] : known) {
      ledger << "final " << hero << " " << (k.known ? 1 : 0) << " " << k.bank << " " << k.experience
             << "\n";
    }
    // The node ends with _exit: nothing is flushed for it.
    ledger.flush();
  }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  // As a sysop's job would: the day file set to an old day, with the data folder held.
  void newDay() {
    const std::string data = s_.work + "/game/data";
    const int fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY);
    flock(fd, LOCK_EX);
    std::ofstream(data + "/date.tmp") << "01/01/00\n";
    fs::rename(data + "/date.tmp", data + "/date.hlw");
    ::close(fd);
  }

  Visit play(const std::string& hero, const Known& expected, const std::string& actions) {
    Visit v;
    v.hero = hero;
    const auto started = Clock::now();
    PtyTerminal term;
    term.binary = s_.game;
    term.start(s_.work + "/game", {"../params/" + hero + ".txt"});
    // A fifth are killed: after a random number of answers, a random moment later.
    const bool kill = chance(0.2);
    const int signals[] = {SIGKILL, SIGHUP, SIGTERM};
    const int signal = signals[pick(3)];
    const int killAfter = static_cast<int>(pick(16));
    // Half of them within the milliseconds the game works after a key (a save among them),
    // half while it may be waiting for the next.
    const int killDelayUs = static_cast<int>(chance(0.5) ? pick(10000) : pick(300000));
    int actionsLeft = 2 + static_cast<int>(pick(6));
    int answers = 0;
    bool sheetDue = true;
    bool quitting = false;
    bool askedRank = false;
    int blows = 0;
    std::size_t shownAtSend = 0;
    for (;;) {
      if (kill && answers == killAfter) {
        usleep(killDelayUs);
        term.signal(signal);
        v.end = End::kKilled;
        v.signal = signal;
        v.status = term.waitExit(10000);
        // A hang-up saves and ends with 0, unless it comes before the game has set its
        // handler, with nothing read or written yet.
        if (v.status != 128 + signal && (signal == SIGKILL || v.status != 0)) {
          v.end = End::kBadStatus;
        }
        break;
      }
      if (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() >
          kVisitLimitMs) {
        v.end = End::kHung;
        std::ofstream(s_.work + "/hung-" + hero + "-" + std::to_string(answers) + ".txt")
            << term.screenText();
        term.signal(SIGKILL);
        term.waitExit();
        break;
      }
      const int prompt = term.waitForPrompt(kPrompts);
      // Every key the game takes shows something (its echo at least): a key wait seen with
      // nothing new on the screen is the one before the key, not yet taken.
      if (prompt >= 0 && term.transcript().size() == shownAtSend) {
        usleep(1000);
        continue;
      }
      std::string keys;
      if (prompt == kPause) {
        // The Evil Wizard's pause comes under the sheet of the login, before the re-roll.
        if (!v.loginChecked) {
          checkLogin(term, expected, v);
        }
        if (term.find("Re-Rolled!").first != -1) {
          sheetDue = false;
        }
        keys = " ";
      } else if (prompt == kCommand) {
        v.reachedPrompt = true;
        if (!v.loginChecked) {
          checkLogin(term, expected, v);
        } else if (sheetDue) {
          readSheet(term, v.last);
        }
        if (!sheetDue) {
          keys = "s";
          sheetDue = true;
        } else if (actionsLeft-- > 0) {
          blows = 0;
          sheetDue = false;
          askedRank = false;
          const char action = actions[pick(actions.size())];
          keys = std::string(1, action);
          v.deposits += action == '+';
          v.monsterFights += action == '1';
        } else {
          keys = "q";
          quitting = true;
        }
      } else if (prompt == kCombat) {
        // The first blow of a hero fight follows the question of the rank. Two heroes whose
        // blows cannot land would fight for ever: after a while the caller flees, as a
        // caller would.
        v.heroFights += askedRank;
        blows = askedRank ? 0 : blows + 1;
        askedRank = false;
        keys = blows < kBlowsBeforeFleeing ? "b" : "f";
      } else if (prompt == kDrop) {
        keys = "n";
      } else if (prompt == kRank) {
        v.refusedInVisit += term.find("is in Esmor just now and cannot be challenged.").first != -1;
        keys = askedRank ? "0\r" : std::to_string(1 + pick(20)) + "\r";
        askedRank = true;
      } else if (prompt == kCry) {
        keys = "For " + hero + "!\r";
      } else if (prompt == kYes || prompt == kQuit) {
        keys = "y";
      } else {
        const int status = term.waitExit(1000);
        if (status != -1) {
          v.status = status;
          v.end = status != 0 ? End::kBadStatus : quitting ? End::kQuit : End::kGameEnded;
          break;
        }
        continue;
      }
      shownAtSend = term.transcript().size();
      term.send(keys);
      ++answers;
      v.script += std::to_string(prompt) + (keys[0] == ' ' ? '_' : keys[0]) + ".";
    }
    v.ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    return v;
  }

  // The sheet the login shows, against what the hero's last completed visit left; the
  // screen is kept for a look when they differ.
  void checkLogin(const PtyTerminal& term, const Known& expected, Visit& v) {
    if (!readSheet(term, v.last)) {
      return;
    }
    v.loginChecked = true;
    v.loginSeen = std::to_string(v.last.bank) + "/" + std::to_string(v.last.experience);
    v.loginCompared = expected.known;
    v.loginMatched = !expected.known ||
                     (expected.bank == v.last.bank && expected.experience == v.last.experience);
    if (!v.loginMatched) {
      std::ofstream(s_.work + "/mismatch-" + v.hero + "-" + std::to_string(v.last.bank) + ".txt")
          << term.screenText();
    }
  }

  static void write(std::ostream& ledger, const Visit& v) {
    static const char* const kEnds[] = {"quit", "ended", "killed", "hung", "bad-status"};
    ledger << "visit " << v.hero << " " << kEnds[static_cast<int>(v.end)] << " " << v.signal << " "
           << v.status << " " << v.reachedPrompt << " " << v.loginChecked << " " << v.loginCompared
           << " " << v.loginMatched << " " << (v.loginSeen.empty() ? "-" : v.loginSeen) << " "
           << v.last.bank << " " << v.last.experience << " " << v.heroFights << " "
           << v.refusedInVisit << " " << v.monsterFights << " " << v.deposits << " " << v.ms << " "
           << v.script << "\n";
    ledger.flush();
  }

  const Settings& s_;
  int node_;
  std::mt19937 rng_;
  std::vector<std::string> heroes_;
};

// A seasoned hero: strong and quick enough, and well enough armed, for every blow between
// two of them to land, so that their fights end.
std::string heroRecord(const std::string& name, std::mt19937& rng) {
  auto between = [&](int low, int high) {
    return std::to_string(std::uniform_int_distribution<int>(low, high)(rng));
  };
  return name + "\n" + name + "\nOnward!\n0\n" + between(16, 24) + " 12 " + between(12, 16) + " " +
         between(14, 18) + " 12 12 " + between(60200, 70000) + " " +
         std::to_string(kSeasonedLevel) + " " + between(60, 120) + " " + between(10, 14) + " " +
         between(1, 3) + " " + between(100, 300) + "  3 " + between(0, 100) + " " +
         std::to_string(kSeasonedWins) + " " + between(0, 10) + " 0\n";
}

void makeGame(const Settings& s) {
  fs::remove_all(s.work);
  fs::create_directories(s.work + "/game");
  fs::create_directories(s.work + "/params");
  fs::copy(s.demo + "/data", s.work + "/game/data", fs::copy_options::recursive);
  fs::copy(s.demo + "/text", s.work + "/game/text", fs::copy_options::recursive);
  std::mt19937 rng(s.seed);
  std::string roster;
  int count = 0;
  for (int node = 1; node <= s.nodes; ++node) {
    for (int k = 1; k <= kHeroesPerNode; ++k) {
      const std::string name = heroName(node, k);
      if (!isNewcomer(k)) {
        roster += heroRecord(name, rng);
        ++count;
      }
      std::ofstream(s.work + "/params/" + name + ".txt")
          << "1\n"
          << name << "\n"
          << name << "\n\n30\nM\n0\n01/01/26\n80\n25\n30\n0\n0\n1\n1\n3600\n"
          << "/bbs/gfiles\n/bbs/data\nnode" << node << ".log\n";
    }
  }
  std::ofstream(s.work + "/game/data/characte.hlw") << count << "\n" << roster;
  std::ofstream(s.work + "/characte.start") << count << "\n" << roster;
}

// The heroes of the hero file: user name and its numbers line.
std::map<std::string, std::vector<long>> heroesOnFile(const std::string& path, int& count,
                                                      int& duplicates) {
  std::ifstream in(path);
  std::map<std::string, std::vector<long>> heroes;
  std::string line;
  std::getline(in, line);
  count = std::atoi(line.c_str());
  duplicates = 0;
  for (int n = 0; n < count; ++n) {
    std::string name, pseudo, cry, status, killer, numbers;
    std::getline(in, name);
    std::getline(in, pseudo);
    std::getline(in, cry);
    std::getline(in, status);
    if (status == "1") {
      std::getline(in, killer);
    }
    std::getline(in, numbers);
    std::istringstream values(numbers);
    std::vector<long> v;
    for (long x = 0; values >> x;) {
      v.push_back(x);
    }
    duplicates += heroes.count(name) != 0;
    heroes[name] = v;
  }
  return heroes;
}

int verdict(const Settings& s, double seconds) {
  struct Totals {
    int visits = 0, quit = 0, ended = 0, hung = 0, bad = 0, prompt = 0;
    int logins = 0, resyncs = 0, loginFailures = 0, heroFights = 0, refusals = 0, monsterFights = 0,
        deposits = 0;
    std::map<int, int> killed;
    long ms = 0;
  } t;
  std::map<std::string, Known> finals;
  // Heroes that must be on the roster: those it began with, and every one that played.
  std::map<std::string, bool> played;
  for (int node = 1; node <= s.nodes; ++node) {
    for (int k = 1; k <= kHeroesPerNode; ++k) {
      played[heroName(node, k)] = !isNewcomer(k);
    }
  }
  for (int node = 1; node <= s.nodes; ++node) {
    std::ifstream in(s.work + "/ledger-" + std::to_string(node) + ".txt");
    for (std::string kind; in >> kind;) {
      if (kind == "final") {
        std::string hero;
        Known k;
        int known = 0;
        in >> hero >> known >> k.bank >> k.experience;
        k.known = known != 0;
        finals[hero] = k;
        continue;
      }
      std::string hero, end, seen;
      int signal = 0, status = 0, prompt = 0, checked = 0, compared = 0, matched = 0, fights = 0,
          refused = 0, monsters = 0, deposits = 0;
      long bank = 0, experience = 0, ms = 0;
      std::string script;
      in >> hero >> end >> signal >> status >> prompt >> checked >> compared >> matched >> seen >>
          bank >> experience >> fights >> refused >> monsters >> deposits >> ms >> script;
      ++t.visits;
      t.quit += end == "quit";
      t.ended += end == "ended";
      t.hung += end == "hung";
      t.bad += end == "bad-status";
      t.killed[signal] += end == "killed";
      t.prompt += prompt;
      t.logins += compared;
      t.resyncs += checked && !compared;
      if (!matched) {
        ++t.loginFailures;
        std::printf("ledger: %s began a visit with bank/exp %s, not as its last visit left it\n",
                    hero.c_str(), seen.c_str());
      }
      t.heroFights += fights;
      t.refusals += refused;
      t.monsterFights += monsters;
      t.deposits += deposits;
      t.ms += ms;
      played[hero] = played[hero] || prompt != 0;
    }
  }
  int count = 0;
  int duplicates = 0;
  const auto onFile = heroesOnFile(s.work + "/game/data/characte.hlw", count, duplicates);
  // Every hero fight that ended adds a win and a loss, saved together.
  auto balance = [](const std::map<std::string, std::vector<long>>& heroes) {
    long wins = 0;
    long losses = 0;
    for (const auto& [hero, numbers] : heroes) {
      wins += numbers.size() == 17 ? numbers[14] : 0;
      losses += numbers.size() == 17 ? numbers[15] : 0;
    }
    return std::pair{wins, losses};
  };
  int startCount = 0;
  int startDuplicates = 0;
  const auto [startWins, startLosses] =
      balance(heroesOnFile(s.work + "/characte.start", startCount, startDuplicates));
  const auto [wins, losses] = balance(onFile);
  const bool balanced = wins - startWins == losses - startLosses;
  int lost = 0;
  int stale = 0;
  int checkedFinals = 0;
  for (const auto& [hero, reached] : played) {
    const auto it = onFile.find(hero);
    if (reached && it == onFile.end()) {
      ++lost;
      std::printf("lost: %s played but is not on the roster\n", hero.c_str());
      continue;
    }
    const Known& k = finals[hero];
    // Steel in the bank is the 14th number, experience the 7th.
    if (k.known && it != onFile.end()) {
      ++checkedFinals;
      if (it->second.size() < 17 || it->second[13] != k.bank || it->second[6] != k.experience) {
        ++stale;
        std::printf("stale: %s is not on file as its last visit left it\n", hero.c_str());
      }
    }
  }
  const int checker =
      std::system((s.check + " " + s.work + "/game > " + s.work + "/check.txt").c_str());
  std::printf("stress run: %d nodes, %d visits in %.0f s (%.1f s a visit on a node)\n", s.nodes,
              t.visits, seconds, t.visits ? t.ms / 1000.0 / t.visits : 0);
  std::printf(
      "  ends: %d quit, %d ended by the game (death), %d killed (SIGKILL %d, SIGHUP %d, "
      "SIGTERM %d), %d hung, %d with a wrong exit status\n",
      t.quit, t.ended, t.killed[SIGKILL] + t.killed[SIGHUP] + t.killed[SIGTERM], t.killed[SIGKILL],
      t.killed[SIGHUP], t.killed[SIGTERM], t.hung, t.bad);
  std::printf(
      "  play: %d reached the command prompt; %d deposits, %d monster fights, %d hero "
      "fights, %d hero choices refused as in a visit elsewhere\n",
      t.prompt, t.deposits, t.monsterFights, t.heroFights, t.refusals);
  std::printf(
      "  ledger: %d logins compared with the hero's last visit, completed, %d wrong; %d "
      "not compared (a first visit, or one after a killed visit)\n",
      t.logins, t.loginFailures, t.resyncs);
  std::printf(
      "  roster: %d heroes (%d played), %d duplicates, %d lost; %d heroes checked against "
      "their last visit, %d wrong; checker %s\n",
      count, static_cast<int>(played.size()), duplicates, lost, checkedFinals, stale,
      checker == 0 ? "playable" : "NOT playable");
  std::printf("  fights: %ld wins and %ld losses added to the roster%s\n", wins - startWins,
              losses - startLosses, balanced ? "" : ": NOT one each per fight");
  const bool good = t.hung == 0 && t.bad == 0 && t.loginFailures == 0 && duplicates == 0 &&
                    lost == 0 && stale == 0 && checker == 0 && balanced;
  std::printf("%s\n", good ? "PASS" : "FAIL");
  return good ? 0 : 1;
}

Settings parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    // The games run in the game folder: every path is taken from here.
    const std::string path = fs::absolute(value).string();
    if (name == "--game") {
      s.game = path;
    } else if (name == "--check") {
      s.check = path;
    } else if (name == "--demo") {
      s.demo = path;
    } else if (name == "--work") {
      s.work = path;
    } else if (name == "--nodes") {
      s.nodes = std::atoi(value.c_str());
    } else if (name == "--visits") {
      s.visits = std::atoi(value.c_str());
    } else if (name == "--seed") {
      s.seed = static_cast<unsigned>(std::atol(value.c_str()));
    }
  }
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  const Settings s = parse(argc, argv);
  if (s.game.empty() || s.check.empty() || s.demo.empty() || s.work.empty() || s.nodes < 1) {
    std::fprintf(stderr,
                 "usage: stress_nodes --game BIN --check BIN --demo DIR --work DIR [--nodes N] "
                 "[--visits N] [--seed N]\n");
    return 2;
  }
  makeGame(s);
  const auto started = Clock::now();
  std::vector<pid_t> nodes;
  for (int node = 1; node <= s.nodes; ++node) {
    const int visits = s.visits / s.nodes + (node <= s.visits % s.nodes ? 1 : 0);
    const pid_t pid = fork();
    if (pid == 0) {
      std::ofstream ledger(s.work + "/ledger-" + std::to_string(node) + ".txt");
      Node(s, node).run(visits, ledger);
      _exit(0);
    }
    nodes.push_back(pid);
  }
  for (pid_t pid : nodes) {
    waitpid(pid, nullptr, 0);
  }
  const double seconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() /
      1000.0;
  return verdict(s, seconds);
}
