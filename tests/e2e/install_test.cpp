// The installed game as a sysop meets it: the build installed into a prefix, a game
// folder made from the installed demo with the guide's command and checked, and a
// visit through the installed binary with a parameter file as a board writes it; the
// version line and the manual page of every installed command, the guide beside them, and
// the guide's crontab lines run as cron runs them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/loopback.h"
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
// What a shell command writes on standard output and standard error, and its exit status.
std::pair<std::string, int> output(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string text;
  for (int c = 0; pipe != nullptr && (c = std::fgetc(pipe)) != EOF;) {
    text += static_cast<char>(c);
  }
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
}  // namespace

// `man NAME` finds the page of every installed command, as man's own search does with the
// prefix's manual folder; each page renders without a warning, tells where the guide is,
// and the guide is installed there.
TEST_F(InstallTest, EveryCommandHasItsManualPageAndTheGuideIsInstalled) {
  const std::string guide = prefix + "/share/doc/stormhallow/SYSOP.md";
  ASSERT_TRUE(fs::exists(guide));
  EXPECT_EQ(contents(guide), contents(std::string(SOURCE_DIR) + "/doc/SYSOP.md"));
  const std::string manuals = prefix + "/share/man";
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(prefix + "/games")) {
    const std::string name = entry.path().filename().string();
    const std::string file = manuals + "/man6/" + name + ".6";
    const auto [found, status] = output("man -M " + shellWord(manuals) + " -w " + name);
    EXPECT_EQ(status, 0) << name << ": " << found;
    EXPECT_EQ(found, file + "\n") << name;
    const auto [page, shown] =
        output("MANWIDTH=80 MAN_KEEP_FORMATTING= man -M " + shellWord(manuals) + " " + name);
    EXPECT_EQ(shown, 0) << name;
    EXPECT_NE(page.find("SYNOPSIS"), std::string::npos) << name;
    EXPECT_NE(page.find("/usr/share/doc/stormhallow/SYSOP.md"), std::string::npos) << name;
    const auto [warnings, rendered] = output("groff -man -Tutf8 -ww -z " + shellWord(file));
    EXPECT_EQ(rendered, 0) << name;
    EXPECT_EQ(warnings, "") << name;
    ++pages;
  }
  EXPECT_GE(pages, 5) << "the game and its sysop's commands";
}

namespace {
// The lines of the guide's code blocks that are crontab entries: five time fields, then the
// command (a path or a name; the lines of numbers in the data files' examples are none).
std::vector<std::string> guideCrontabCommands() {
  std::istringstream guide(contents(std::string(SOURCE_DIR) + "/doc/SYSOP.md"));
  const std::regex entry(R"(^([0-9*/,-]+\s+){5}([/A-Za-z].*)$)");
  std::vector<std::string> commands;
  bool inBlock = false;
  for (std::string line; std::getline(guide, line);) {
    std::smatch m;
    if (line.starts_with("```")) {
      inBlock = !inBlock;
    } else if (inBlock && std::regex_match(line, m, entry)) {
      commands.push_back(m[2]);
    }
  }
  return commands;
}

void replaceAll(std::string& text, const std::string& what, const std::string& by) {
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += by.size()) {
    text.replace(at, what.size(), by);
  }
}
}  // namespace

// Every crontab line of the guide, pasted into the crontab of the board's user, finds its
// commands with cron's environment and can do its work as that user: the installation and
// the folders in the guide are this test's, and binkd calls a loopback port where nobody
// answers.
TEST_F(InstallTest, TheGuidesCrontabLinesWorkUnderCronAsTheBoardsUser) {
  const std::vector<std::string> commands = guideCrontabCommands();
  ASSERT_GE(commands.size(), 5u) << "the bulletins', and the league's of a member and a hub";
  const std::string game = makeGameFolder();
  const std::string mail = prefix + "/ftn";
  fs::create_directories(mail + "/out");
  fs::create_directories(mail + "/in/insecure");
  std::ofstream(mail + "/binkd.cfg")
      << "domain fidonet " << mail << "/out 1\naddress 1:1/2@fidonet\nsysname \"Test\"\n"
      << "sysop \"Sysop\"\nlocation \"Loopback\"\nnodeinfo 115200,TCP,BINKP\n"
      << "inbound " << mail << "/in\ninbound-nonsecure " << mail << "/in/insecure\n"
      << "log " << mail << "/binkd.log\nloglevel 4\nconlog 0\n"
      << "node 1:1/1@fidonet 127.0.0.1:" << freePort() << " secret-12\n";
  // As root, the lines run as a user of their own, who owns the game and the mail folders.
  std::string asUser;
  if (geteuid() == 0) {
    ASSERT_EQ(run("chmod 755 " + shellWord(prefix) + " && chown -R 4242:4242 " + shellWord(game) +
                  " " + shellWord(mail)),
              0);
    asUser = "setpriv --reuid=4242 --regid=4242 --clear-groups ";
  }
  for (std::string command : commands) {
    const std::string shown = command;
    replaceAll(command, "/usr/local/", prefix + "/");
    replaceAll(command, "/srv/bbs/doors/stormhallow", game);
    replaceAll(command, "/etc/binkd/binkd.cfg", mail + "/binkd.cfg");
    const auto [said, status] =
        output(asUser + "env -i PATH=/usr/bin:/bin SHELL=/bin/sh HOME=" + shellWord(mail) +
               " LOGNAME=bbs /bin/sh -c " + shellWord(command) + " </dev/null");
    // The shell's own complaints (a command not found, or not allowed to run) begin so.
    EXPECT_NE(status, 127) << shown << "\n" << said;
    EXPECT_NE(status, 126) << shown << "\n" << said;
    EXPECT_FALSE(said.starts_with("/bin/sh:")) << shown << "\n" << said;
    EXPECT_EQ(said.find("ermission denied"), std::string::npos) << shown << "\n" << said;
  }
  EXPECT_TRUE(fs::exists(game + "/bulletins/scores.ans")) << "the bulletins' line ran";
  EXPECT_NE(contents(mail + "/binkd.log").find("call to 1:1/1"), std::string::npos)
      << "the poll ran";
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
