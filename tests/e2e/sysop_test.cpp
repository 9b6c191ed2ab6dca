// The sysop's command from a shell while a caller plays on another node: the caller's hero
// is refused, the others change, and the visit's save keeps those changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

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
