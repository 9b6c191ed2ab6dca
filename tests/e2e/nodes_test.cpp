// Several nodes at once, with real processes: callers with heroes of their own play side
// by side and every change is saved; a hero plays in one visit at a time, and one in a
// visit cannot be fought; newcomers race for the last place; a new day begun by one visit
// reaches another; a killed visit frees its hero at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

using caller::command;
using caller::fightToTheEnd;
using caller::quit;
using caller::reachCommandPrompt;
using caller::shownAfter;

namespace {
constexpr const char* kPleaseWait =
    "Your hero walks the streets of Esmor on another line; please wait a moment.";
constexpr const char* kGrimDeposited = "12 12 12 12 12 12 90 1 15 1 1 0  2 267 2 1 0\n";

// Every file of the game folder with its text.
std::map<std::string, std::string> filesOf(const GameFolder& game) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game.path())) {
    if (entry.is_regular_file()) {
      const std::string path = std::filesystem::relative(entry.path(), game.path()).string();
      files[path] = game.read(path);
    }
  }
  return files;
}

// The record of the hero of this user name as the hero file holds it; empty if none.
std::string heroOf(const std::string& roster, const std::string& name) {
  std::istringstream in(roster);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::string record = line + "\n";
    std::string field;
    // The shown name, the cry and the status; the slayer when slain; the numbers.
    for (int n = 0; n < 3 && std::getline(in, field); ++n) {
      record += field + "\n";
    }
    for (int n = field == "1" ? 2 : 1; n > 0 && std::getline(in, field); --n) {
      record += field + "\n";
    }
    if (line == name) {
      return record;
    }
  }
  return "";
}
}  // namespace

class NodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.write("data/characte.hlw", caller::kRoster);
    for (const char* user : {"Grim", "Tess"}) {
      game.writeParams(user);
      game.write(std::string(user) + ".txt", game.read("params.txt"));
    }
  }
  void deposit(PtyTerminal& term) {
    command(term, "+", "Command (?):");
    ASSERT_NE(term.find("Steel pieces are in the bank.").first, -1) << term.screenText();
  }
  void leave(PtyTerminal& term) {
    quit(term);
    ASSERT_EQ(term.waitExit(), 0) << term.screenText();
  }
  // Tess's second visit while her first is on: the wait and its countdown.
  void startSecondTess() {
    second.start(game.path(), {"Tess.txt"});
    ASSERT_TRUE(second.waitFor(kPleaseWait)) << second.screenText();
    ASSERT_TRUE(second.waitFor("Waiting for your hero to come back:  9")) << second.screenText();
  }
  // A caller past the credits and the pause of the login, at the character sheet.
  void passLogin(PtyTerminal& term) {
    ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
    ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
    caller::passToCommandPrompt(term);
  }

  GameFolder game;
  PtyTerminal tess;
  PtyTerminal grim;
  PtyTerminal second;
};

TEST_F(NodesTest, TwoCallersPlayAtOnceAndBothAreSaved) {
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  reachCommandPrompt(grim, game.path(), "Grim.txt");
  EXPECT_EQ(grim.find(kPleaseWait).first, -1);
  deposit(tess);
  deposit(grim);
  leave(grim);
  leave(tess);
  EXPECT_EQ(game.read("data/characte.hlw"),
            std::string("2\nTess\nTess\nOnward!\n0\n") + caller::kTessDeposited +
                "Grim\nGrim\nNone shall pass.\n0\n" + kGrimDeposited);
  const std::string log = game.read("text/sysop.log");
  EXPECT_NE(log.find("   #*#*# Tess Played Stormhallow.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("   #*#*# Grim Played Stormhallow.\n"), std::string::npos) << log;
}

TEST_F(NodesTest, TheSameHeroWaitsForItsOtherVisitAndThenSeesItsChanges) {
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  deposit(tess);
  startSecondTess();
  leave(tess);
  passLogin(second);
  EXPECT_NE(second.find("Steel  (in bank): 400").first, -1) << second.screenText();
  leave(second);
  EXPECT_EQ(game.read("text/sysop.log"),
            "   #*#*# Tess Played Stormhallow.\n   #*#*# Tess Played Stormhallow.\n");
}

TEST_F(NodesTest, TheSameHeroWaitingInVainIsToldSoAndNothingIsWritten) {
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  const pid_t firstPid = caller::gameIn(game.path());
  const auto before = filesOf(game);
  startSecondTess();
  // While it counts down it sleeps.
  const pid_t secondPid = caller::gameIn(game.path(), firstPid);
  ASSERT_GT(secondPid, 0);
  EXPECT_LE(caller::ticksOverASecond(secondPid), sysconf(_SC_CLK_TCK) / 10);
  ASSERT_TRUE(
      second.waitFor("Your hero is still in Esmor on another line. Please come back later.", 15000))
      << second.screenText();
  EXPECT_EQ(second.waitExit(), 0);
  EXPECT_TRUE(second.modesAsBefore());
  EXPECT_EQ(filesOf(game), before);
  tess.signal(SIGHUP);
  EXPECT_EQ(tess.waitExit(), 0);
}

TEST_F(NodesTest, AHangupWhileWaitingForTheHeroEndsAtOnceWithoutAFileTouched) {
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  const auto before = filesOf(game);
  startSecondTess();
  second.signal(SIGHUP);
  // Before its countdown of ten seconds could run out.
  EXPECT_EQ(second.waitExit(9000), 0);
  EXPECT_EQ(filesOf(game), before);
  tess.signal(SIGHUP);
  EXPECT_EQ(tess.waitExit(), 0);
}

// However a visit ends, even killed outright, its hero plays again at once; what it had not
// saved is all it loses, and the visit on the other node goes on.
TEST_F(NodesTest, AKilledVisitsHeroPlaysAgainAtOnceWhileAnotherVisitGoesOn) {
  reachCommandPrompt(grim, game.path(), "Grim.txt");
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  deposit(tess);
  tess.signal(SIGKILL);
  EXPECT_EQ(tess.waitExit(), 128 + SIGKILL);
  reachCommandPrompt(second, game.path(), "Tess.txt");
  EXPECT_EQ(second.find(kPleaseWait).first, -1);
  EXPECT_NE(second.find("Steel  (in bank): 100").first, -1) << second.screenText();
  deposit(grim);
  leave(grim);
  leave(second);
  const std::string roster = game.read("data/characte.hlw");
  // The killed visit was not counted: its hero had three visits on the new day.
  EXPECT_EQ(heroOf(roster, "Tess"),
            "Tess\nTess\nOnward!\n0\n14 12 12 12 11 12 500 2 20 3 2 300  2 100 1 0 0\n");
  EXPECT_EQ(heroOf(roster, "Grim"),
            std::string("Grim\nGrim\nNone shall pass.\n0\n") + kGrimDeposited);
}

// Tess, strong, challenges Grim, who is in a visit, and then Ardo, who is away. The hero
// file holds the fight's outcome for both as soon as it is over, with Grim as he was.
TEST_F(NodesTest, AHeroInAVisitIsNotFoughtAndAnAwayHerosFightIsSavedAtItsEnd) {
  const std::string tessBefore = "Tess\nTess\nOnward!\n0\n";
  const std::string grimBefore = "Grim\nGrim\nNone shall pass.\n0\n";
  game.write("data/characte.hlw",
             "3\n" + tessBefore + "60 12 60 60 12 12 500 2 500 25 1 300  3 100 1 0 0\n" +
                 grimBefore + "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n" +
                 "Ardo\nArdo\nAlas!\n0\n12 12 12 12 12 12 10 1 15 1 1 40  3 5 0 0 0\n");
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  reachCommandPrompt(grim, game.path(), "Grim.txt");
  command(tess, "a", "Enter the rank # of your opponent:");
  ASSERT_NE(tess.find(" 3.  Ardo").first, -1) << tess.screenText();
  tess.send("2\r");
  ASSERT_TRUE(tess.waitForPrompt("Enter the rank # of your opponent:")) << tess.screenText();
  EXPECT_NE(tess.find("Grim is in Esmor just now and cannot be challenged.").first, -1)
      << tess.screenText();
  tess.send("3\r");
  ASSERT_TRUE(fightToTheEnd(tess)) << tess.screenText();
  EXPECT_NE(tess.find("You are attacked by a Ardo.").first, -1) << tess.screenText();
  EXPECT_NE(tess.find("You take his 40 Steel pieces.").first, -1) << tess.screenText();
  const long experience = 500 + shownAfter(tess, "You obtain ");
  EXPECT_EQ(game.read("data/characte.hlw"),
            "3\n" + tessBefore + "60 12 60 60 12 12 " + std::to_string(experience) +
                " 2 500 25 1 340  2 100 2 0 0\n" + grimBefore +
                "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n" +
                "Ardo\nArdo\nAlas!\n1\nTess\n12 12 12 12 12 12 10 1 15 1 1 0  3 5 0 1 0\n");
  EXPECT_EQ(game.read("data/record.hlw"), "1\nTess conquered Ardo\n");
  leave(grim);
  leave(tess);
}

TEST_F(NodesTest, OfTwoNewcomersForTheLastPlaceOneGetsItAndTheOtherIsTurnedAway) {
  std::string roster = "29\n";
  for (int n = 1; n <= 29; ++n) {
    roster +=
        "Hero " + std::to_string(n) + "\nHero\n\n0\n12 12 12 12 12 12 0 1 15 1 1 100  3 50 0 0 0\n";
  }
  game.write("data/characte.hlw", roster);
  PtyTerminal& yan = tess;
  PtyTerminal& zed = grim;
  for (auto [term, user] : {std::pair{&yan, "Yan"}, std::pair{&zed, "Zed"}}) {
    game.writeParams(user);
    caller::reachBattleCry(*term, game.path());
    term->send(std::string(user) + "!\r");
    ASSERT_TRUE(term->waitForPrompt("Is this correct?")) << term->screenText();
  }
  ASSERT_TRUE(yan.answer("Is this correct?", "y"));
  ASSERT_TRUE(yan.waitForPrompt("[Pause]")) << yan.screenText();
  ASSERT_TRUE(zed.answer("Is this correct?", "y"));
  EXPECT_EQ(zed.waitExit(), 0);
  EXPECT_NE(zed.find("The Gods of Esmor Disapprove of your actions!").first, -1)
      << zed.screenText();
  caller::passToCommandPrompt(yan);
  leave(yan);
  const std::string saved = game.read("data/characte.hlw");
  EXPECT_EQ(saved.substr(0, 3), "30\n");
  EXPECT_NE(heroOf(saved, "Yan"), "");
  EXPECT_EQ(saved.find("Zed"), std::string::npos);
  EXPECT_EQ(game.read("text/sysop.log"), "   #*#*# Yan Played Stormhallow.\n");
}

// Midnight between two visits, played with time zones: Tess's day is always before Grim's.
// Grim's visit begins the new day; Tess's save then keeps its reset and her changes.
TEST_F(NodesTest, ANewDayBegunByOneVisitReachesTheHeroOfAnother) {
  game.write("data/record.hlw", "1\nTess conquered Grim\n");
  tess.env["TZ"] = "WEST+12";
  grim.env["TZ"] = "EAST-14";
  reachCommandPrompt(tess, game.path(), "Tess.txt");
  deposit(tess);
  const std::string tessDay = game.read("data/date.hlw");
  game.write("data/record.hlw", "1\nTess conquered Grim\n");
  reachCommandPrompt(grim, game.path(), "Grim.txt");
  EXPECT_NE(game.read("data/date.hlw"), tessDay);
  EXPECT_EQ(game.read("data/record.hlw"), "0\n");
  leave(tess);
  leave(grim);
  // Three visits again for Tess, not the two her visit had left: it was counted the day before.
  EXPECT_EQ(
      heroOf(game.read("data/characte.hlw"), "Tess"),
      std::string("Tess\nTess\nOnward!\n0\n") + "14 12 12 12 11 12 500 2 20 3 2 0  3 400 1 0 0\n");
}
