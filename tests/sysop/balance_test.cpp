// The balance report on the demo game and on data that make the game unplayable: its
// warnings, its repeatability, its command line, and a game folder left as it was.
#include "sysop/balance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/random.h"
#include "sysop/balance_command.h"
#include "sysop/balance_report.h"
#include "tests/support/world.h"

namespace fs = std::filesystem;

namespace {
struct Report {
  int status;
  std::string out;
  std::string err;
};

class BalanceTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    installDemo();
  }
  Report balance(std::vector<std::string> args, bool progressLine = false) {
    args.insert(args.begin(), folder);
    std::ostringstream out;
    std::ostringstream err;
    const int status = BALANCECOMMAND(args, out, err, progressLine);
    return {status, out.str(), err.str()};
  }
  // Area 1 holds only a monster no hero of any level can beat.
  void makeAreaOneUnwinnable() {
    writeFile("data/junkm1.hlw", "1\nStone Colossus\n5000 50 50 1.0 10 12 10 50 6\n");
  }
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        const std::string path = fs::relative(entry.path(), folder).string();
        all[path] = readFile(path);
      }
    }
    return all;
  }
};

TEST_F(BalanceTest, TheDemoGameIsPlayableAndItsFolderIsLeftAsItWas) {
  const auto before = files();
  const Report report = balance({"--careers", "1"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(files(), before);
  // What was played, where and when, then the tables.
  EXPECT_EQ(
      report.out.rfind(
          "Game folder " + folder + ", careers 1, seed " + std::to_string(SeededRandom::kSeed) +
              ", made 11 December 2026, 12:00 (UTC+00:00).\n\n"
              "Days of play (3 visits a day) to reach a level, median of 1 heroes:\n\n"
              "| level | median day | reached by |\n|---|---|---|\n| 1 | 1 | 1 of 1 |\n",
          0),
      0u)
      << report.out;
  EXPECT_NE(report.out.find("| 28 | "), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("| 24 | 25/20 | 5 | "), std::string::npos) << report.out;
  EXPECT_EQ(report.out.find("Warning"), std::string::npos) << report.out;
  EXPECT_EQ(report.err, "");
}

TEST_F(BalanceTest, AnUnwinnableAreaAndTheLevelsNobodyReachesAreWarnedOf) {
  makeAreaOneUnwinnable();
  const Report report = balance({"--careers", "2"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("\nWarnings: the game is not playable as these data stand.\n\n"
                            "- area 1: no hero wins a fight there, at any level band\n"),
            std::string::npos)
      << report.out;
  EXPECT_NE(report.out.find("- level 2 and above: reached by none of the 2 heroes in 365 days of "
                            "play\n"),
            std::string::npos)
      << report.out;
}

// The same seed gives the same report; another seed plays other careers.
TEST_F(BalanceTest, TheSameSeedGivesTheSameReport) {
  makeAreaOneUnwinnable();
  const Report first = balance({"--careers", "2", "--seed", "7"});
  EXPECT_EQ(first.out.rfind("Game folder " + folder + ", careers 2, seed 7, made ", 0), 0u)
      << first.out;
  EXPECT_EQ(balance({"--careers=2", "--seed=7"}).out, first.out);
  EXPECT_NE(balance({"--careers", "2", "--seed", "8"}).out, first.out);
}

// Half a minute passes at every look at the clock: only the progress line looks at it.
class HalfMinutes : public TestClock {
 public:
  double secondsRunning() override { return running += 30; }
};

TEST_F(BalanceTest, AProgressLineOnlyWhereThereIsATerminal) {
  makeAreaOneUnwinnable();
  HalfMinutes halfMinutes;
  CLOCK = &halfMinutes;
  const Report shown = balance({"--careers", "2"}, true);
  CLOCK = &clock;
  EXPECT_NE(shown.err.find("\rcareers 2 of 2, 1:00"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("\rlevel bands 9 of 9, 5:30"), std::string::npos) << shown.err;
  EXPECT_EQ(shown.err.back(), '\r');
  EXPECT_EQ(balance({"--careers", "2"}).err, "");
}

struct Misused {
  std::vector<std::string> args;
  const char* message;
};

TEST_F(BalanceTest, ACommandLineNotUnderstoodOrABrokenFolderIsRefused) {
  const Misused cases[] = {
      {{"--careers", "0"}, "stormhallow-balance: --careers takes at least 1\n"},
      {{"--careers", "many"},
       "stormhallow-balance: --careers takes a whole number up to 100000, not \"many\"\n"},
      {{"--seed", "99999999999999999999"},
       "stormhallow-balance: --seed takes a whole number up to 18446744073709551615, not "
       "\"99999999999999999999\"\n"},
      {{"--svg"}, "stormhallow-balance: --svg needs a value\n"},
      {{"--colour", "red"}, "stormhallow-balance: unknown option \"--colour\"\n"},
      {{"other"}, "stormhallow-balance: one game folder, please\n"},
  };
  for (const Misused& c : cases) {
    const Report report = balance(c.args);
    EXPECT_EQ(report.status, 2) << c.message;
    EXPECT_EQ(report.err, c.message);
    EXPECT_EQ(report.out, "");
  }
  writeFile("data/experience.hlw", "100\n");
  const Report broken = balance({});
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("experience.hlw, line 2: the file ends where"), std::string::npos)
      << broken.err;
  EXPECT_NE(broken.err.find(": not playable (1 error"), std::string::npos) << broken.err;
}

// A game of 30 heroes still has room for the bot's hero: its deaths save into a roster of
// its own.
// The charts go where they can be written, which is known before the long play, and never
// into the game folder, however the path reaches it.
TEST_F(BalanceTest, AChartIsRefusedAtOnceInsideTheGameFolderOrWhereItCannotBeWritten) {
  const std::string roster = readFile("data/characte.hlw");
  const std::string outside =
      fs::temp_directory_path() / ("stormhallow-link-" + std::to_string(::getpid()));
  fs::create_symlink(folder + "/data/characte.hlw", outside);
  const std::string inGame = ", which the report never writes in; give a file elsewhere\n";
  const struct {
    std::string option;
    std::string file;
    std::string message;
  } cases[] = {
      {"--html", folder + "/data/characte.hlw",
       folder + "/data/characte.hlw: is in the game folder " + folder + inGame},
      {"--svg", "data/../data/charts.svg",
       "data/../data/charts.svg: is in the game folder " + folder + inGame},
      {"--html", "charts.html", "charts.html: is in the game folder " + folder + inGame},
      {"--html", outside, outside + ": is in the game folder " + folder + inGame},
      {"--svg", "/nonexistent/x.svg",
       "/nonexistent/x.svg: its folder /nonexistent cannot be reached (No such file or "
       "directory)\n"},
      {"--html", folder, folder + ": is a folder; give a file\n"},
  };
  for (const auto& c : cases) {
    const Report report = balance({"--careers", "1", c.option, c.file});
    EXPECT_EQ(report.status, 2) << c.file;
    EXPECT_EQ(report.err, "stormhallow-balance: " + c.option + " " + c.message);
    EXPECT_EQ(report.out, "") << c.file;
  }
  fs::remove(outside);
  EXPECT_EQ(readFile("data/characte.hlw"), roster);
}

TEST_F(BalanceTest, AFullRosterDoesNotStopTheReport) {
  std::string roster = "30\n";
  for (int n = 1; n <= 30; ++n) {
    roster +=
        "Hero " + std::to_string(n) + "\nHero\n\n0\n12 12 12 12 12 12 0 1 15 1 1 100  3 50 0 0 0\n";
  }
  writeFile("data/characte.hlw", roster);
  makeAreaOneUnwinnable();
  const Report report = balance({"--careers", "1"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(readFile("data/characte.hlw"), roster);
}
}  // namespace
