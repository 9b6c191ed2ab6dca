// What the game makes belongs to the owner of the folder it is made in, so that a sysop
// who runs the game or a command as root leaves the board's user nothing it cannot write.
#include "kit/owner.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/ending.h"
#include "kit/textfile.h"
#include "tests/support/board_user.h"
#include "tests/support/world.h"

TEST(FolderOfTest, TheFolderAPathLiesIn) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"data/characte.hlw", "data"},
      {"characte.hlw", "."},
      {"/srv/game/league/board.key", "/srv/game/league"},
      {"/bulletins", "/"},
      {"data/", "."},
      {"bulletins//", "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FOLDEROF(c.path), c.folder) << c.path;
  }
}

class OwnerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    if (!RUNNINGASROOT()) {
      GTEST_SKIP() << "giving files away needs root";
    }
    GIVETOBOARD(folder);
  }
};

TEST_F(OwnerTest, FoldersAndFilesMadeAsRootTakeTheOwnerOfTheirFolder) {
  const std::string board = std::to_string(kBoardUid) + ":" + std::to_string(kBoardGid);
  ASSERT_TRUE(MAKEFOLDER("made"));
  SAVEFILE("made/new.txt", "new\n");
  SAVEFILE("data/fresh.hlw", "0\n");
  for (const char* path : {"made", "made/new.txt", "data/fresh.hlw"}) {
    EXPECT_EQ(OWNEROF(path), board) << path;
  }
  // A folder made for another's sake: a backup owned like the game folder, wherever it is.
  ASSERT_TRUE(MAKEFOLDER("/tmp/stormhallow-owner-test", folder));
  EXPECT_EQ(OWNEROF("/tmp/stormhallow-owner-test"), board);
  ::rmdir("/tmp/stormhallow-owner-test");
  // A file that is there keeps its owner, root's included.
  writeFile("data/roots.hlw", "1\n");
  SAVEFILE("data/roots.hlw", "2\n");
  EXPECT_EQ(OWNEROF("data/roots.hlw"), "0:0");
  EXPECT_FALSE(MAKEFOLDER("made"));
  EXPECT_EQ(errno, EEXIST);
}

TEST_F(OwnerTest, TheBoardsUserReplacesWhatRootMade) {
  ASSERT_TRUE(MAKEFOLDER("bulletins"));
  SAVEFILE("bulletins/scores.asc", "by root\n");
  EXPECT_TRUE(ASBOARDUSER([] {
    try {
      SAVEFILE("bulletins/scores.asc", "by the board\n");
      SAVEFILE("bulletins/scores.ans", "by the board\n");
      return true;
    } catch (const FatalError&) {
      return false;
    }
  }));
  EXPECT_EQ(readFile("bulletins/scores.asc"), "by the board\n");
}
