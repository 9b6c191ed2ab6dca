/*
 * Tests CHECKDAY, which ranks the roster by experience and starts a new day whenever the stored
 * day text is not today's. Each test files a fixture roster of one-letter names, calls CHECKDAY,
 * and reads back the order, the caller index B, each hero's FLIGHTS and STATUS, and the day and
 * record files.
 */
#include "store/daily.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kit/ending.h"
#include "store/state.h"
#include "tests/flow/game_world.h"

namespace {
class DailyTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    installGame();
  }
  // Heroes are named A, B, C and so on in list order, so order() spells the ranking. FLIGHTS -1
  // and STATUS 1 differ from the 3 and 0 a new day sets, so any reset shows.
  void roster(const std::vector<double>& experience) {
    NUMBER_OF_PLAYERS = static_cast<int>(experience.size());
    for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
      PLAYER[i].NAME = std::string(1, static_cast<char>('A' + i - 1));
      PLAYER[i].EXPERIENCE = experience[static_cast<std::size_t>(i - 1)];
      PLAYER[i].FLIGHTS = -1;
      PLAYER[i].STATUS = 1;
      PLAYER[i].WEAPON = PLAYER[i].VEHICLE = 1;
    }
    fileRoster();
  }
  std::string order() const {
    std::string names;
    for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
      names += PLAYER[i].NAME;
    }
    return names;
  }
};

TEST_F(DailyTest, RanksByExperienceWithTheExchangeSortAndTheCallerFollows) {
  struct Case {
    std::vector<double> experience;
    int b;
    const char* order;
    int bAfter;
  } cases[] = {
      {{50, 80, 80, 10}, 1, "BCAD", 3},
      {{30, 30, 50}, 1, "CBA", 3},  // the equal heroes change places
      {{30, 30, 50}, 2, "CBA", 2},
      {{5}, 1, "A", 1},
      {{1, 2, 3, 4, 5}, 5, "EDCBA", 1},
      {{9, 8, 7}, 2, "ABC", 2},
  };
  // Ranking moves the caller's index with the hero. For experience 50, 80, 80, 10 with caller A,
  // the order becomes BCAD and B becomes 3. In the 30, 30, 50 case the two equal heroes swap
  // places, giving CBA.
  for (const Case& c : cases) {
    roster(c.experience);
    B = c.b;
    const std::string caller = PLAYER[B].NAME;
    CHECKDAY();
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(B, c.bAfter) << c.order;
    EXPECT_EQ(PLAYER[B].NAME, caller);
  }
}

TEST_F(DailyTest, TheSameDayResetsNothing) {
  writeFile("data/record.hlw", "1\nA conquered B\n");
  roster({10, 20});
  B = 1;
  CHECKDAY();
  EXPECT_EQ(PLAYER[1].FLIGHTS, -1);
  EXPECT_EQ(PLAYER[1].STATUS, 1);
  EXPECT_EQ(readFile("data/record.hlw"), "1\nA conquered B\n");
}

TEST_F(DailyTest, AnyOtherDayTextStartsANewDay) {
  // Only text exactly equal to today's line keeps the day. An earlier or later day, an empty file,
  // a trailing space or a four-digit year each start a new day, which rewrites the day file and
  // empties the records.
  for (const char* stored : {"12/10/26\n", "", "12/12/26\n", "12/11/26 \n", "12/11/2026\n"}) {
    writeFile("data/date.hlw", stored);
    writeFile("data/record.hlw", "1\nA conquered B\n");
    roster({10, 20});
    B = 1;
    CHECKDAY();
    EXPECT_EQ(readFile("data/date.hlw"), "12/11/26\n") << stored;
    EXPECT_EQ(readFile("data/record.hlw"), "0\n") << stored;
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(PLAYER[i].FLIGHTS, 3) << stored;
      EXPECT_EQ(PLAYER[i].STATUS, 0) << stored;
    }
  }
}

// The day file must exist; CHECKDAY throws FatalError rather than starting a day without it.
TEST_F(DailyTest, AMissingDayFileIsFatal) {
  std::filesystem::remove("data/date.hlw");
  EXPECT_THROW(CHECKDAY(), FatalError);
}
}  // namespace
