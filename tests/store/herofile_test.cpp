/*
 * Tests the hero file reader READROSTER and the save that LEAVE makes. The tests check which text
 * forms the reader accepts, where each field lands in PLAYER, which faults stop it with a
 * FatalError naming the file and line, and that saved text reads back unchanged. readAndSave is
 * the shared path: it writes a file, reads it, saves through LEAVE (which ends the visit by
 * throwing VisitEnd) and returns the saved text. Further tests cover numbers that are no longer
 * finite, a missing file, a failed save and EMPTYROSTER.
 */
#include "store/herofile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <limits>

#include "kit/crt.h"
#include "kit/ending.h"
#include "kit/text.h"
#include "store/state.h"
#include "tests/support/world.h"

namespace {
class HeroFileTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    writeFile("data/date.hlw", "12/11/26\n");
  }
  // Reads the hero file and saves it straight back, giving the saved text.
  std::string readAndSave(const std::string& text) {
    writeFile("data/characte.hlw", text);
    READROSTER();
    EXPECT_THROW(LEAVE(), VisitEnd);
    return readFile("data/characte.hlw");
  }
};

// These are one hero's seventeen numbers as the saver writes them, with two spaces before the
// thirteenth field, the visits left. Every case that should save unchanged ends with this line.
const std::string kNew = "12 12 12 12 12 12 0 1 15 1 1 203  2 57 0 0 0\n";

TEST_F(HeroFileTest, ReadsEveryToleratedFormAndSavesTheExactLayout) {
  struct Case {
    const char* what;
    std::string file;
    std::string saved;
  } cases[] = {
      {"the layout itself", "1\nAnna\nAnnie\nFor Esmor!\n0\n" + kNew,
       "1\nAnna\nAnnie\nFor Esmor!\n0\n" + kNew},
      {"CR LF line ends",
       "1\r\nAnna\r\nAnnie\r\nFor Esmor!\r\n0\r\n12 12 12 12 12 12 0 1 15 1 1 203  2 57 0 0 0\r\n",
       "1\nAnna\nAnnie\nFor Esmor!\n0\n" + kNew},
      {"CR line ends, no end at the end",
       "1\rAnna\rAnnie\rFor Esmor!\r0\r12 12 12 12 12 12 0 1 15 1 1 203  2 57 0 0 0",
       "1\nAnna\nAnnie\nFor Esmor!\n0\n" + kNew},
      {"numbers over several lines, tabs and rubbish after the last",
       "1\nAnna\nAnnie\nFor Esmor!\n0 ok\n12 12\t12\n12 12 12\n\n0 1 15 1 1 203\n2 57 0 0 0 x\n",
       "1\nAnna\nAnnie\nFor Esmor!\n0\n" + kNew},
      {"a slain hero keeps its slayer line", "1\nAnna\nAnnie\n\n1\nBrom\n" + kNew,
       "1\nAnna\nAnnie\n\n1\nBrom\n" + kNew},
      {"long texts are cut to 30 and 60",
       "1\n" + std::string(35, 'N') + "\n" + std::string(31, 'P') + "\n" + std::string(70, 'c') +
           "\n0\n" + kNew,
       "1\n" + std::string(30, 'N') + "\n" + std::string(30, 'P') + "\n" + std::string(60, 'c') +
           "\n0\n" + kNew},
      {"rounded fields ties to even, whole fields ties away, exponents",
       "1\nAnna\nAnnie\nX\n0\n12.5 13.5 1.2e1 12.4 12.6 -0.5 14.5 1 14.5 1 1 14.5 -1 15.5 2.5 "
       "3.5 -2\n",
       "1\nAnna\nAnnie\nX\n0\n12 14 12 12 13 0 15 1 14 1 1 15  -1 16 2 4 -2\n"},
      {"an empty roster", "0", "0\n"},
  };
  // Each case is one read and one save. CR LF or lone CR line ends, numbers spread over lines with
  // tabs, and rubbish after the last number all save in the same layout. Name and user name are
  // cut to 30 characters and the saying to 60. In the rounding case, 12.5 saves as 12 and 13.5 as
  // 14 in the first fields, while 14.5 saves as 15 in the experience and gold fields.
  for (const Case& c : cases) {
    EXPECT_EQ(readAndSave(c.file), c.saved) << c.what;
  }
}

// Hero 1 has status 1, so a slayer line follows and is read into KILLER. Hero 2 has status 0 and
// no such line, so its numbers start right after the status. NUMBER takes the count from the first
// line, as NUMBER_OF_PLAYERS does.
TEST_F(HeroFileTest, ReadsEveryFieldIntoItsPlace) {
  writeFile("data/characte.hlw",
            "2\nAnna\nAnnie\nFor Esmor!\n1\nBrom\n"
            "1 2 3 4 5 6 7 8 9 10 11 12.5  -3 14 15 16 17\nBrom\nBrom\n\n0\n" +
                kNew);
  READROSTER();
  ASSERT_EQ(NUMBER_OF_PLAYERS, 2);
  EXPECT_EQ(NUMBER, 2);
  const PLAYERTYPE& a = PLAYER[1];
  EXPECT_EQ(a.NAME, "Anna");
  EXPECT_EQ(a.PSEUDO, "Annie");
  EXPECT_EQ(a.GASPD, "For Esmor!");
  EXPECT_EQ(a.STATUS, 1);
  EXPECT_EQ(a.KILLER, "Brom");
  const double numbers[] = {a.STRENGTH, a.INTELLIGENCE, a.LUCK, a.DEXTERITY, a.CONSTITUTION,
                            a.CHARISMA, a.EXPERIENCE,   a.R,    a.SHIELD,    a.WEAPON,
                            a.VEHICLE,  a.GOLD,         a.BANK, a.WINS,      a.LOSES};
  const double expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.5, 14, 15, 16};
  // The fifteen real fields are compared in file order. The thirteenth number in the file, -3,
  // goes to FLIGHTS and the last, 17, goes to PLUS, so those two are checked separately.
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(numbers[i], expected[i]) << "number " << i + 1;
  }
  EXPECT_EQ(a.FLIGHTS, -3);
  EXPECT_EQ(a.PLUS, 17);
  EXPECT_EQ(PLAYER[2].NAME, "Brom");
  EXPECT_EQ(PLAYER[2].GASPD, "");
  EXPECT_EQ(PLAYER[2].GOLD, 203);
}

// Each expected message is matched as a substring. The cases cover a hero count outside 0 to 30, a
// file that runs short, a non-number, a fractional visits-left value, a weapon past 25, an armour
// number of 0, and a status too large for its range.
TEST_F(HeroFileTest, AFaultyFileIsFatalAndNamesFileAndLine) {
  const std::string one = "1\nAnna\nAnnie\nX\n0\n";
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {"31\n", "data/characte.hlw, line 1: expected the number of heroes (from 0 to 30), found 31"},
      {"-1\n", "data/characte.hlw, line 1: expected the number of heroes"},
      {"two\n", "data/characte.hlw, line 1: expected the number of heroes"},
      {"2\nAnna\nAnnie\nX\n0\n" + kNew,
       "line 7: the file ends where the user name of hero 2 was expected"},
      {one + "12 12 12 12 12 12 0 1 15 1 1 203  2 57 0\n", "the file ends where the losses"},
      {one + "12 12 x 12 12 12 0 1 15 1 1 203  2 57 0 0 0\n",
       "line 6: expected the luck of hero 1"},
      {one + "12 12 12 12 12 12 0 1 15 1 1 203  2.5 57 0 0 0\n", "expected the visits left"},
      {one + "12 12 12 12 12 12 0 1 15 26 1 203  2 57 0 0 0\n",
       "expected the weapon number of hero 1 (from 1 to 25), found 26"},
      {one + "12 12 12 12 12 12 0 1 15 1 0 203  2 57 0 0 0\n", "expected the armour number"},
      {"1\nAnna\nAnnie\nX\n40000\n" + kNew, "line 5: expected the status of hero 1 (from -32768"},
  };
  // The case fails if READROSTER returns without throwing.
  for (const Case& c : cases) {
    writeFile("data/characte.hlw", c.file);
    try {
      READROSTER();
      ADD_FAILURE() << "no error for:\n" << c.file;
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << "\nexpected: " << c.message;
    }
  }
}

// Whatever roster the reader takes, the game writes one that it takes again and writes
// the same: read and saved straight back, and after a visit of its first hero on a day
// already begun (no new day's reset to even the numbers out).
TEST_F(HeroFileTest, EveryRosterTheGameWritesItReadsBack) {
  installDemo();
  writeFile("data/date.hlw", DATE() + "\n");
  int rosters = 0;
  // The corpus comes from FUZZ_CORPUS_DIR. Files the reader rejects with FatalError are skipped,
  // and at least four must be accepted for the test to mean anything.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(FUZZ_CORPUS_DIR) + "/herofile")) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string roster = readFile(entry.path());
    writeFile("data/characte.hlw", roster);
    try {
      READROSTER();
    } catch (const FatalError&) {
      continue;
    }
    ++rosters;
    const std::string saved = readAndSave(roster);
    // Saving the saved text again must give the same text, so the saved form is a fixed point of
    // read and save.
    ASSERT_NO_THROW(readAndSave(saved));
    EXPECT_EQ(readFile("data/characte.hlw"), saved);
    if (NUMBER_OF_PLAYERS > 0) {
      // The first hero becomes the caller and HANGUP is cleared before each visit. The file that
      // visit leaves must itself read and save back unchanged.
      writeParams(PLAYER[1].NAME);
      HANGUP = 0;
      screen.type("  QY");
      EXPECT_EQ(runVisit(), 0) << screen.transcript();
      const std::string visited = readFile("data/characte.hlw");
      ASSERT_NO_THROW(readAndSave(visited)) << visited;
      EXPECT_EQ(readFile("data/characte.hlw"), visited);
    }
  }
  EXPECT_GE(rosters, 4);
}

// A sum grown past the largest real in a visit (a sysop's oversized monster, say) is
// saved as the largest, and what is no number at all as 0: the next visit reads it.
TEST_F(HeroFileTest, ANumberNoLongerFiniteIsSavedAsOneTheReaderTakes) {
  // Both signs of infinity and a NaN are set on fields of the caller, hero 1 (B = 1), whom LEAVE
  // then saves.
  const double inf = std::numeric_limits<double>::infinity();
  writeFile("data/characte.hlw", "1\nAnna\nAnnie\nX\n0\n" + kNew);
  READROSTER();
  B = 1;
  PLAYER[1].STRENGTH = inf;
  PLAYER[1].EXPERIENCE = -inf;
  PLAYER[1].GOLD = inf;
  PLAYER[1].BANK = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(LEAVE(), VisitEnd);
  ASSERT_NO_THROW(READROSTER()) << readFile("data/characte.hlw");
  EXPECT_EQ(PLAYER[1].STRENGTH, DBL_MAX);
  EXPECT_EQ(PLAYER[1].EXPERIENCE, -DBL_MAX);
  EXPECT_EQ(PLAYER[1].GOLD, DBL_MAX);
  EXPECT_EQ(PLAYER[1].BANK, 0);
}

TEST_F(HeroFileTest, AMissingFileIsFatal) {
  std::filesystem::remove("data/characte.hlw");
  EXPECT_THROW(READROSTER(), FatalError);
}

// A directory stands where the hero file goes, so the save fails. Its contents survive, and no
// temporary file is left beside it.
TEST_F(HeroFileTest, AFailedSaveIsFatalAndLeavesWhatWasThere) {
  std::filesystem::create_directories("data/characte.hlw");
  writeFile("data/characte.hlw/keep", "old");
  NUMBER_OF_PLAYERS = 1;
  PLAYER[1].NAME = "Anna";
  EXPECT_THROW(LEAVE(), FatalError);
  EXPECT_EQ(readFile("data/characte.hlw/keep"), "old");
  EXPECT_FALSE(exists("data/characte.hlw.tmp"));
}

// Whatever roster was there, EMPTYROSTER leaves a file holding only the count 0.
TEST_F(HeroFileTest, EmptyRosterIsTheLineZero) {
  writeFile("data/characte.hlw", "1\nAnna\nAnnie\nX\n0\n" + kNew);
  EMPTYROSTER();
  EXPECT_EQ(readFile("data/characte.hlw"), "0\n");
}
}  // namespace
