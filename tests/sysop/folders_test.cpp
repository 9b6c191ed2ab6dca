// A game folder as a whole from the shell: the backup roster brought back, a backup taken
// while callers play, a new game from the demo; and, run as root on a folder the board's
// user owns, nothing made that the board's user cannot write.
#include "sysop/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/textfile.h"
#include "tests/support/board_user.h"
#include "tests/support/other_visit.h"
#include "tests/sysop/sysop_world.h"

namespace fs = std::filesystem;

namespace {
// The board's user and group as "uid:gid", the form every OWNEROF result is compared with below.
const std::string kBoard = std::to_string(kBoardUid) + ":" + std::to_string(kBoardGid);

// A scratch folder outside the game folder, removed with the test.
class Scratch {
 public:
  // mkdtemp swaps the six X's in place for a unique suffix and makes the folder; path_ copies the
  // result before the local array goes out of scope.
  Scratch() {
    char pattern[] = "/tmp/stormhallow-scratch-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  // remove_all takes the folder with everything made in it, such as backups and new games. Copying
  // is deleted so that two objects never remove the same folder.
  ~Scratch() { fs::remove_all(path_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Lists folders as well as files, each relative to `folder`, and sorts them so the comparison does
// not depend on the order the iterator walks in.
std::vector<std::string> filesUnder(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    found.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Gives "(missing)" for a file that cannot be opened, so a comparison fails instead of throwing.
std::string contents(const std::string& path) {
  TextFile f;
  return f.open(path) ? f.contents() : "(missing)";
}

class FoldersTest : public SysopTest {};

TEST_F(FoldersTest, RestoreBringsBackTheBackupRosterAndKeepsTheOneItReplaces) {
  // Deleting Ardo leaves the three-hero roster in data/characte.bak, as the "3 of 30 places"
  // message shows; that is what restore brings back.
  ASSERT_EQ(sysop({"delete", "Ardo", "--yes"}).status, kSysopDone);
  const std::string afterDelete = readFile("data/characte.hlw");
  // News written after the backup must survive the restore untouched.
  writeFile("text/bullet.hlw", "Kept news\n");
  const Outcome run = sysop({"restore", "--yes"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(readFile("data/characte.hlw"), kRoster);
  EXPECT_EQ(readFile("data/characte.bak"), afterDelete);
  EXPECT_EQ(readFile("text/bullet.hlw"), "Kept news\n");
  EXPECT_EQ(readFile("data/record.hlw"), "1\nGrim conquered Ardo\n");
  // A rank 3 entry shows the scores were rebuilt from the three restored heroes.
  EXPECT_NE(readFile("bulletins/scores.json").find("{\"rank\": 3, "), std::string::npos)
      << readFile("bulletins/scores.json");
  EXPECT_NE(run.out.find("The roster of data/characte.bak is back, 3 of 30 places taken; the "
                         "roster it replaced is now data/characte.bak. The news and the day's "
                         "fight records stay as they are.\n"),
            std::string::npos)
      << run.out;
  // The checker's verdict on the folder follows the restore message.
  EXPECT_NE(run.out.find(": playable (0 errors, 0 warnings)\n"), std::string::npos) << run.out;
  // A second restore undoes the first.
  ASSERT_EQ(sysop({"restore", "--yes"}).status, kSysopDone);
  EXPECT_EQ(readFile("data/characte.hlw"), afterDelete);
}

TEST_F(FoldersTest, RestoreIsRefusedWithoutABackupWhileAnyoneIsInOrUnasked) {
  // Without --yes and with no terminal there is no one to ask, so this is a usage error; at a
  // terminal, an "n" refuses.
  EXPECT_EQ(sysop({"restore"}).status, kSysopUsage);
  EXPECT_EQ(sysop({"restore"}, true, "n\n").status, kSysopRefused);
  const Outcome none = sysop({"restore", "--yes"});
  EXPECT_EQ(none.status, kSysopRefused);
  EXPECT_EQ(none.err,
            "stormhallow-sysop: data/characte.bak: cannot be opened (No such file or directory): "
            "there is no backup roster to bring back\n");
  // Claims two heroes but ends after one name, so the backup is rejected while parsing, before the
  // roster is touched.
  writeFile("data/characte.bak", "2\nAnna\n");
  const Outcome broken = sysop({"restore", "--yes"});
  EXPECT_EQ(broken.status, kSysopRefused);
  EXPECT_NE(
      broken.err.find("data/characte.bak, line 3: the file ends where the shown name of hero 1 "
                      "was expected; the roster stays as it is"),
      std::string::npos)
      << broken.err;
  // A well-formed empty roster, so the next refusal can only come from the visit.
  writeFile("data/characte.bak", "0\n");
  {
    // The visit lasts until the end of the block, and restore is refused while it does.
    OtherVisit elsewhere("Grim");
    const Outcome busy = sysop({"restore", "--yes"});
    EXPECT_EQ(busy.status, kSysopRefused);
    EXPECT_EQ(busy.err,
              "stormhallow-sysop: Heroes walk the streets of Esmor just now; the roster is not "
              "restored.\n");
  }
  // None of the refused restores changed the live roster.
  EXPECT_EQ(readFile("data/characte.hlw"), kRoster);
}

TEST_F(FoldersTest, ABackupIsOneMomentOfWhatBringsTheGameBackInANewDatedFolder) {
  Scratch backups;
  // The lock, the half-written save, the sysop log and the outgoing league packet are left out of
  // the copy. league.ini, the league state and the board key are kept.
  writeFile("data/visits.lck", "");
  writeFile("data/characte.hlw.tmp", "half a save");
  writeFile("text/sysop.log", "   a visit\n");
  writeFile("league.ini", "league = Storm League\n");
  writeFile("league/state.txt", "stormhallow-league-state 1\ndigest 0\n");
  writeFile("league/board.key", "secret\n");
  ::chmod("league/board.key", 0600);
  writeFile("league/out/0000abcd.shl", "on its way\n");
  const Outcome run = sysop({"backup", backups.path()});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  // The test clock: 12/11/26 at noon.
  const std::string copy = backups.path() + "/stormhallow-2026-12-11T1200";
  // The expected list holds 23 entries; less the folders data, league and text, that is the 20
  // files counted here.
  EXPECT_EQ(run.out, "The game's data (20 files) copied to " + copy + "\n");
  EXPECT_EQ(filesUnder(copy), (std::vector<std::string>{"data",
                                                        "data/armor.hlw",
                                                        "data/characte.hlw",
                                                        "data/date.hlw",
                                                        "data/experience.hlw",
                                                        "data/junkm1.hlw",
                                                        "data/junkm2.hlw",
                                                        "data/junkm3.hlw",
                                                        "data/junkm4.hlw",
                                                        "data/junkm5.hlw",
                                                        "data/prices.hlw",
                                                        "data/record.hlw",
                                                        "data/weapons.hlw",
                                                        "league",
                                                        "league.ini",
                                                        "league/board.key",
                                                        "league/state.txt",
                                                        "text",
                                                        "text/bullet.hlw",
                                                        "text/docs.hlw",
                                                        "text/guards.hlw",
                                                        "text/menu.hlw",
                                                        "text/plug.hlw"}));
  EXPECT_EQ(contents(copy + "/data/characte.hlw"), kRoster);
  struct stat key {};
  ASSERT_EQ(::stat((copy + "/league/board.key").c_str(), &key), 0);
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  // A backup is a game folder of its own.
  std::ostringstream report;
  // CHECKFOLDER returning 0 means the copy passes the same check as a live game.
  EXPECT_EQ(CHECKFOLDER(copy, report), 0) << report.str();
  // Never over another: the next of the same minute beside it.
  ASSERT_EQ(sysop({"backup", backups.path()}).status, kSysopDone);
  EXPECT_TRUE(fs::is_directory(copy + "-2"));
  // A missing destination is refused rather than created.
  const Outcome nowhere = sysop({"backup", backups.path() + "/missing"});
  EXPECT_EQ(nowhere.status, kSysopRefused);
  EXPECT_EQ(nowhere.err, "stormhallow-sysop: " + backups.path() +
                             "/missing: no such folder to keep the backup in\n");
}

TEST_F(FoldersTest, ANewGameIsTheDemoInANewOrEmptyFolderAndTheCheckersVerdict) {
  Scratch place;
  const std::string game = place.path() + "/stormhallow";
  // The game folder does not exist yet; its parent does.
  const Outcome run = sysopOn({game, "new"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(contents(game + "/data/weapons.hlw"),
            contents(std::string(DEMO_DIR) + "/data/weapons.hlw"));
  EXPECT_EQ(contents(game + "/text/menu.hlw"), contents(std::string(DEMO_DIR) + "/text/menu.hlw"));
  // The demo folder is named by its canonical path, not as DEMO_DIR is spelled.
  EXPECT_EQ(run.out, "A new game from the demo game of " + fs::canonical(DEMO_DIR).string() +
                         " is in " + game + "\n" + game + ": playable (0 errors, 0 warnings)\n");
  // Never over a game, nor over anything else.
  const std::string roster = contents(game + "/data/characte.hlw");
  // A folder holding a game is refused like any other folder that is not empty.
  const Outcome again = sysopOn({game, "new"});
  EXPECT_EQ(again.status, kSysopRefused);
  EXPECT_EQ(again.err, "stormhallow-sysop: " + game +
                           ": not an empty folder; a game is made only in a new or empty folder, "
                           "so that nothing is ever copied over\n");
  // A folder whose parent is missing is refused too.
  EXPECT_EQ(sysopOn({place.path() + "/no/such", "new"}).status, kSysopRefused);
  // An empty folder made beforehand is taken.
  fs::create_directory(place.path() + "/empty");
  EXPECT_EQ(sysopOn({place.path() + "/empty", "new"}).status, kSysopDone);
}

// The sysop runs every command as root on the board's folder; the board's user then runs
// them, and the visits, as before.
TEST_F(FoldersTest, RunAsRootTheyLeaveTheBoardsUserEverythingItNeeds) {
  // Changing file owners needs root, so the test is skipped otherwise.
  if (!RUNNINGASROOT()) {
    GTEST_SKIP() << "giving files away needs root";
  }
  Scratch backups;
  GIVETOBOARD(folder);
  // Each command here writes files into a folder the board's user owns: the roster, its backup,
  // the bulletins, the visit lock.
  ASSERT_EQ(sysop({"set", "Grim", "steel", "500"}).status, kSysopDone);
  ASSERT_EQ(sysop({"reroll", "--yes"}).status, kSysopDone);
  ASSERT_EQ(sysop({"restore", "--yes"}).status, kSysopDone);
  const Outcome backedUp = sysop({"backup", backups.path()});
  ASSERT_EQ(backedUp.status, kSysopDone) << backedUp.err;
  const std::string copy = backups.path() + "/stormhallow-2026-12-11T1200";
  // Both the files the commands made in the game folder and those in the backup copy must belong
  // to the board's user.
  for (const std::string& path :
       {folder + "/bulletins", folder + "/bulletins/scores.ans", folder + "/bulletins/scores.json",
        folder + "/data/characte.bak", folder + "/data/visits.lck", copy, copy + "/data",
        copy + "/data/characte.hlw", copy + "/text/bullet.hlw"}) {
    EXPECT_EQ(OWNEROF(path), kBoard) << path;
  }
  std::ostringstream report;
  EXPECT_EQ(CHECKFOLDER(folder, report), 0) << report.str();
  // Both commands must succeed as the board's user, which shows it can still write everything root
  // left behind.
  EXPECT_TRUE(ASBOARDUSER([this] {
    return sysopOn({folder, "set", "Grim", "steel", "7"}).status == kSysopDone &&
           sysopOn({folder, "news", "--yes", "The board's own"}).status == kSysopDone;
  }));
  EXPECT_NE(readFile("bulletins/scores.asc").find("The board's own"), std::string::npos);
  // A new game made as root in the board's doors folder is the board's.
  Scratch doors;
  GIVETOBOARD(doors.path());
  ASSERT_EQ(sysopOn({doors.path() + "/game", "new"}).status, kSysopDone);
  for (const std::string& path :
       {std::string("/game"), std::string("/game/data"), std::string("/game/data/characte.hlw"),
        std::string("/game/text/menu.hlw")}) {
    EXPECT_EQ(OWNEROF(doors.path() + path), kBoard) << path;
  }
}
}  // namespace
