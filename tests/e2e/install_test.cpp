// The installed game as a sysop meets it: the build installed into a prefix, a game
// folder made from the installed demo with the guide's command and checked, and a
// visit through the installed binary with a parameter file as a board writes it; the
// version line of every installed command.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/terminal.h"
#include "tests/support/parameter_file.h"

namespace fs = std::filesystem;

namespace {
// Runs a shell command quietly; its exit status.
int run(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellWord(const std::string& path) {
  return "'" + path + "'";
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/stormhallow-install-XXXXXX";
    prefix = mkdtemp(pattern);
    const std::string build = fs::path(STORMHALLOW_BIN).parent_path();
    ASSERT_EQ(run("cmake --install " + shellWord(build) + " --prefix " + shellWord(prefix)), 0);
  }
  void TearDown() override { fs::remove_all(prefix); }
  // A game folder made with the guide's commands: the doors folder, then the new game
  // folder, then the demo's data and screens into it, nothing else.
  std::string makeGameFolder() const {
    const std::string doors = prefix + "/srv/doors";
    const std::string game = doors + "/stormhallow";
    const std::string demo = prefix + "/share/stormhallow";
    EXPECT_EQ(run("mkdir -p " + shellWord(doors) + " && mkdir " + shellWord(game) + " && cp -r " +
                  shellWord(demo + "/data") + " " + shellWord(demo + "/text") + " " +
                  shellWord(game + "/")),
              0);
    return game;
  }
  std::string prefix;
};

TEST_F(InstallTest, AVisitInAGameFolderMadeFromTheInstalledDemo) {
  for (const char* file :
       {"games/stormhallow", "games/stormhallow-check", "games/stormhallow-sysop",
        "games/stormhallow-balance", "share/stormhallow/data/characte.hlw",
        "share/stormhallow/text/menu.hlw", "share/stormhallow/terminfo/s/stormhallow-ansi",
        "share/man/man6/stormhallow.6"}) {
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  }

  const std::string game = makeGameFolder();
  EXPECT_FALSE(fs::exists(game + "/terminfo"));
  EXPECT_EQ(run(shellWord(prefix + "/games/stormhallow-check") + " " + shellWord(game)), 0);
  std::ofstream(game + "/params.txt") << parameterFile({.user = "Tess"});

  // TERM unset, as many boards start their doors: the game finds its own description in
  // the installation.
  PtyTerminal term;
  term.env["TERM"] = nullptr;
  term.binary = prefix + "/games/stormhallow";
  caller::reachBattleCry(term, game);
  caller::giveBattleCry(term, "Onward");
  caller::passToCommandPrompt(term);
  caller::quit(term);
  ASSERT_EQ(term.waitExit(), 0);

  EXPECT_EQ(contents(game + "/text/sysop.log"), "   #*#*# Tess Played Stormhallow.\n");
  EXPECT_EQ(contents(game + "/data/characte.hlw").rfind("1\nTess\nTess\nOnward\n0\n", 0), 0u)
      << contents(game + "/data/characte.hlw");
  EXPECT_EQ(contents(game + "/data/characte.bak"), "0\n");
  EXPECT_EQ(run(shellWord(prefix + "/games/stormhallow-check") + " " + shellWord(game)), 0);
}

// The guide's one command for a new game finds the demo in the installation, from the
// program's own place.
TEST_F(InstallTest, ANewGameFolderFromTheInstalledDemoInOneCommand) {
  const std::string game = prefix + "/srv/doors/stormhallow";
  fs::create_directories(prefix + "/srv/doors");
  const std::string out = prefix + "/out.txt";
  const int status = std::system((shellWord(prefix + "/games/stormhallow-sysop") + " " +
                                  shellWord(game) + " new >" + shellWord(out) + " 2>&1")
                                     .c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << contents(out);
  EXPECT_EQ(contents(out), "A new game from the demo game of " + prefix +
                               "/share/stormhallow is in " + game + "\n" + game +
                               ": playable (0 errors, 0 warnings)\n");
  EXPECT_EQ(contents(game + "/text/menu.hlw"),
            contents(prefix + "/share/stormhallow/text/menu.hlw"));
  EXPECT_FALSE(fs::exists(game + "/terminfo"));
}

namespace {
// The revision of the source folder when it is the top of a git checkout, empty otherwise.
std::string checkoutRevision() {
  const std::string command =
      "cd " + shellWord(SOURCE_DIR) +
      " && test -z \"$(git rev-parse --show-prefix)\" && git rev-parse HEAD";
  std::FILE* git = popen((command + " 2>/dev/null").c_str(), "r");
  std::string revision;
  for (int c = 0; git != nullptr && (c = std::fgetc(git)) != EOF && c != '\n';) {
    revision += static_cast<char>(c);
  }
  const int status = git != nullptr ? pclose(git) : -1;
  return status == 0 ? revision : "";
}
}  // namespace

// For bug reports, every installed command tells its name and version, and the revision
// when built from a checkout; it plays nothing and writes nothing.
TEST_F(InstallTest, EveryInstalledCommandTellsItsVersion) {
  const std::string game = makeGameFolder();
  const auto listing = [&] {
    std::string files;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
      files += entry.path().string() + "\n" +
               (entry.is_regular_file() ? contents(entry.path().string()) : "") + "\n";
    }
    return files;
  };
  const std::string before = listing();
  const std::string revision = checkoutRevision();
  int commands = 0;
  for (const auto& entry : fs::directory_iterator(prefix + "/games")) {
    const std::string name = entry.path().filename().string();
    const std::string out = prefix + "/out";
    const int status =
        std::system(("cd " + shellWord(game) + " && " + shellWord(entry.path()) + " --version >" +
                     shellWord(out + ".1") + " 2>" + shellWord(out + ".2") + " </dev/null")
                        .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    const std::string line = contents(out + ".1");
    EXPECT_EQ(contents(out + ".2"), "") << name;
    fs::remove(out + ".1");
    fs::remove(out + ".2");
    const std::string expected = name + " " + STORMHALLOW_VERSION;
    if (revision.empty()) {
      EXPECT_EQ(line, expected + "\n");
    } else {
      // git's short form: as many leading digits as make it unique.
      const std::string start = expected + " (revision ";
      ASSERT_EQ(line.rfind(start, 0), 0u) << line;
      const std::string shown = line.substr(start.size(), line.find(')') - start.size());
      EXPECT_GE(shown.size(), 7u) << line;
      EXPECT_EQ(revision.rfind(shown, 0), 0u) << line << " of " << revision;
      EXPECT_EQ(line.substr(start.size() + shown.size()), ")\n") << line;
    }
    ++commands;
  }
  EXPECT_GE(commands, 2) << "the game and the checker at least";
  EXPECT_EQ(listing(), before);
}
