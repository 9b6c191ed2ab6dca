// The fuzz harness starts every input from the same world, the random source included, so
// a fault found in a long run shows again when its input is run alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/console.h"
#include "kit/screen_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
// Everything the monster target showed for one input: the monster met and every blow.
std::string shownFor(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  return dynamic_cast<const ScreenModel&>(*CRT).transcript();
}
}  // namespace

TEST(FuzzReplayTest, AnInputShowsTheSameAloneAsAfterALongRun) {
  const std::string rats =
      "3\nRat\n20 5 5 1 1 1 1 3 10\nBig Rat\n30 6 6 2 2 2 2 5 20\nRat King\n40 7 7 3 3 3 3 9 30\n";
  const std::string toad = "1\nToad\n10 2 2 1 1 1 1 1 1\n";
  // The first input of this process is as if run alone.
  const std::string alone = shownFor(rats);
  for (int n = 0; n < 5; ++n) {
    shownFor(toad);
    shownFor(rats);
  }
  EXPECT_EQ(shownFor(rats), alone);
}
