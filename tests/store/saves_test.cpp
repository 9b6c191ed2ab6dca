// What saves killed part way leave behind, cleared by the next visit.
#include "store/saves.h"

#include <gtest/gtest.h>

#include "tests/support/world.h"

namespace {
class SavesTest : public WorldTest {};

// The caller hangs up at the first key wait, before anything is read or saved: every
// temporary file of the game's own names is gone all the same, and nothing else is.
TEST_F(SavesTest, AVisitRemovesTheTemporaryFilesOfSavesKilledPartWay) {
  installDemo();
  const std::string roster = readFile("data/characte.hlw");
  const char* stale[] = {"data/characte.hlw.tmp",    "data/characte.bak.tmp",
                         "data/date.hlw.tmp",        "data/record.hlw.tmp",
                         "text/bullet.hlw.tmp",      "bulletins/scores.ans.tmp",
                         "bulletins/scores.json.tmp"};
  for (const char* file : stale) {
    writeFile(file, "1\nHalf a sa");
  }
  writeFile("data/notes.tmp", "the sysop's own\n");
  writeParams("Anna");
  screen.hangupHere();
  EXPECT_EQ(runVisit(), 0);
  for (const char* file : stale) {
    EXPECT_FALSE(exists(file)) << file;
  }
  EXPECT_EQ(readFile("data/notes.tmp"), "the sysop's own\n");
  EXPECT_EQ(readFile("data/characte.hlw"), roster);
}
}  // namespace
