// Where a visit's draws start: the fixed seed, the same every time, or a seed from the
// operating system, different every time.
#include "kit/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<double> firstDraws() {
  std::vector<double> draws;
  for (int n = 0; n < 4; ++n) {
    draws.push_back(Random());
  }
  return draws;
}
}  // namespace

TEST(RandomStartTest, AFixedStartIsTheFixedSeedWhateverCameBefore) {
  SeededRandom fixed;
  const std::vector<double> expected{fixed.next(), fixed.next(), fixed.next(), fixed.next()};
  STARTRANDOM(RandomStart::kSystem);
  STARTRANDOM(RandomStart::kFixed);
  EXPECT_EQ(firstDraws(), expected);
  RESETRANDOM();
}

// Four draws of 53 bits each: two system starts meet by chance about once in 2^200.
TEST(RandomStartTest, EverySystemStartDrawsAnewSequence) {
  STARTRANDOM(RandomStart::kFixed);
  const std::vector<double> fixed = firstDraws();
  STARTRANDOM(RandomStart::kSystem);
  const std::vector<double> first = firstDraws();
  STARTRANDOM(RandomStart::kSystem);
  const std::vector<double> second = firstDraws();
  EXPECT_NE(first, fixed);
  EXPECT_NE(second, fixed);
  EXPECT_NE(first, second);
  RESETRANDOM();
}
