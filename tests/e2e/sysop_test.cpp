// The sysop's command from a shell while a caller plays on another node: the caller's hero
// is refused, the others change, and the visit's save keeps those changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"
#include "tests/support/parameter_file.h"

namespace {
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// The installed command's program, with no terminal on its input; what it said and its
// exit status.
Ran run(const GameFolder& game, const std::string& program, const std::string& arguments) {
  const std::string out = game.path() + "/out.txt";
  const std::string err = game.path() + "/err.txt";
  const int status = std::system((program + " '" + game.path() + "' " + arguments +
                                  " </dev/null >'" + out + "' 2>'" + err + "'")
                                     .c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, game.read("out.txt"), game.read("err.txt")};
}

Ran sysop(const GameFolder& game, const std::string& arguments) {
  return run(game, STORMHALLOW_SYSOP_BIN, arguments);
}
}  // namespace

TEST(SysopCommandTest, AVisitInProgressKeepsItsHeroAndItsSaveKeepsTheSysopsOtherChanges) {
  GameFolder game;
  game.write("data/characte.hlw",
             std::string(caller::kRoster).replace(0, 1, "3") +
                 "Ardo\nArdo\nAlas!\n0\n12 12 12 12 12 12 10 1 15 1 1 40  3 5 0 0 0\n");
  game.writeParams("Tess");
  PtyTerminal tess;
  caller::reachCommandPrompt(tess, game.path());

  const Ran listed = sysop(game, "list");
  EXPECT_EQ(listed.status, 0) << listed.err;
  // The file as the visit's start left it, and the hero in a visit.
  EXPECT_NE(
      listed.out.find("    1  Tess        Tess           2         500    300   100     1       "
                      "0       3  alive  yes\n"),
      std::string::npos)
      << listed.out;
  const Ran set = sysop(game, "set Tess steel 5");
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "stormhallow-sysop: Tess is in Esmor just now and cannot be changed.\n");
  const Ran removed = sysop(game, "delete Tess --yes");
  EXPECT_EQ(removed.status, 1);
  EXPECT_EQ(removed.err, "stormhallow-sysop: Tess is in Esmor just now and cannot be deleted.\n");
  EXPECT_EQ(sysop(game, "set Grim steel 999").status, 0);
  EXPECT_EQ(sysop(game, "delete Ardo --yes").status, 0);
  // The score bulletins of the game folder, wherever the command was started.
  const std::string scores = game.read("bulletins/scores.json");
  EXPECT_NE(scores.find("\"name\": \"Grim\""), std::string::npos) << scores;
  EXPECT_EQ(scores.find("Ardo"), std::string::npos) << scores;

  caller::command(tess, "+", "Command (?):");
  caller::quit(tess);
  ASSERT_EQ(tess.waitExit(), 0) << tess.screenText();
  EXPECT_EQ(game.read("data/characte.hlw"),
            std::string("2\nTess\nTess\nOnward!\n0\n") + caller::kTessDeposited +
                "Grim\nGrim\nNone shall pass.\n0\n12 12 12 12 12 12 90 1 15 1 1 999  3 57 2 1 0\n");
  const Ran checked = run(game, STORMHALLOW_CHECK_BIN, "");
  EXPECT_EQ(checked.status, 0) << checked.out;
}

namespace {
std::string ownerOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0
             ? std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid)
             : "(missing)";
}

Ran command(const std::string& line) {
  char pattern[] = "/tmp/stormhallow-said-XXXXXX";
  const std::string said = ::mkdtemp(pattern);
  const int status =
      std::system((line + " </dev/null >" + said + "/out 2>" + said + "/err").c_str());
  const auto read = [&](const char* name) {
    std::ifstream in(said + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
  std::filesystem::remove_all(said);
  return ran;
}
}  // namespace

TEST(CheckCommandTest, AnUnknownOptionIsBadUsage) {
  const Ran bogus = command(std::string(STORMHALLOW_CHECK_BIN) + " --bogus");
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.err, "stormhallow-check: unknown option \"--bogus\" (see --help)\n");
  EXPECT_EQ(bogus.out, "");
}

// A sysop makes a game, posts news, backs it up, re-rolls and restores it as root, as the
// guide shows, in a doors folder the board's user owns; the board's user plays there before
// and after as ever.
TEST(SysopCommandTest, AsRootOnTheBoardsFolderEveryCommandLeavesTheBoardItsOwn) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving files away needs root";
  }
  constexpr int kBoard = 65534;
  char pattern[] = "/tmp/stormhallow-doors-XXXXXX";
  const std::string doors = ::mkdtemp(pattern);
  const std::string game = doors + "/stormhallow";
  const std::string backups = doors + "/backups";
  ASSERT_EQ(::chown(doors.c_str(), kBoard, kBoard), 0);
  std::filesystem::create_directory(backups);
  const std::string sysop = std::string(STORMHALLOW_SYSOP_BIN) + " " + game;
  const Ran made = command(sysop + " new");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find(game + ": playable (0 errors, 0 warnings)"), std::string::npos)
      << made.out;

  // The board's user plays a visit: a new hero, saved, and the bulletins written.
  std::ofstream(game + "/params.txt") << parameterFile({.user = "Tess"});
  ::chown((game + "/params.txt").c_str(), kBoard, kBoard);
  const auto visit = [&](bool newHero) {
    PtyTerminal tess;
    tess.user = kBoard;
    if (newHero) {
      caller::reachBattleCry(tess, game);
      caller::giveBattleCry(tess, "Onward");
      caller::passToCommandPrompt(tess);
    } else {
      caller::reachCommandPrompt(tess, game);
    }
    caller::quit(tess);
    EXPECT_EQ(tess.waitExit(), 0) << tess.screenText();
  };
  visit(true);

  ASSERT_EQ(command(sysop + " news --yes 'Feast tonight'").status, 0);
  const Ran backedUp = command(sysop + " backup " + backups);
  ASSERT_EQ(backedUp.status, 0) << backedUp.err;
  ASSERT_EQ(command(sysop + " reroll --yes").status, 0);
  const Ran restored = command(sysop + " restore --yes");
  ASSERT_EQ(restored.status, 0) << restored.err;
  const std::string copiedTo = "copied to ";
  std::string copy = backedUp.out.substr(backedUp.out.find(copiedTo) + copiedTo.size());
  copy.pop_back();
  const std::string board = std::to_string(kBoard) + ":" + std::to_string(kBoard);
  for (const std::string& path :
       {game, game + "/data", game + "/data/characte.hlw", game + "/data/characte.bak",
        game + "/data/visits.lck", game + "/text/bullet.hlw", game + "/text/sysop.log",
        game + "/bulletins", game + "/bulletins/scores.html", copy, copy + "/data",
        copy + "/data/characte.hlw", copy + "/text/bullet.hlw"}) {
    EXPECT_EQ(ownerOf(path), board) << path;
  }
  const Ran checked = command(std::string(STORMHALLOW_CHECK_BIN) + " " + game);
  EXPECT_EQ(checked.status, 0) << checked.out;

  // Tess is back, and plays on.
  visit(false);
  std::ifstream log(game + "/text/sysop.log");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()),
            "   #*#*# Tess Played Stormhallow.\n   #*#*# Tess Played Stormhallow.\n");
  std::ifstream scores(game + "/bulletins/scores.json");
  const std::string json((std::istreambuf_iterator<char>(scores)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(json.find("\"name\": \"Tess\""), std::string::npos) << json;
  // The re-roll emptied the news; the backup keeps it.
  std::ifstream news(copy + "/text/bullet.hlw");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(news), std::istreambuf_iterator<char>()),
            "Feast tonight\n\n\n\n");
  std::filesystem::remove_all(doors);
}
