#pragma once
// The game's random source. Never seeded from the clock: by default every visit draws
// the same sequence; a sysop may have each visit seeded by the operating system instead.
// Tests may put a scripted source in its place.

#include <cstdint>
#include <optional>
#include <string_view>

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double next() = 0;  // uniform in [0, 1)
};

// A fixed-seed generator (splitmix64).
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed = kSeed) : state_(seed) {}
  double next() override;
  static constexpr std::uint64_t kSeed = 0x5707'4d48'a110'0002ULL;

 private:
  std::uint64_t state_;
};

extern RandomSource* RNG;

// Puts the fixed-seed source back at its start, and in use.
void RESETRANDOM();

// Where a visit's draws start.
enum class RandomStart {
  kFixed,   // the fixed seed: the same draws every visit
  kSystem,  // a seed from the operating system's random source
};

// The start called `name` ("fixed" or "system"); none for any other name.
std::optional<RandomStart> RANDOMSTARTNAMED(std::string_view name);

// Puts the seeded source in use, started as `start` says. Throws FatalError when the
// operating system's random source cannot be read.
void STARTRANDOM(RandomStart start);

double Random();    // uniform real in [0, 1)
int Random(int n);  // uniform integer 0 to n - 1
