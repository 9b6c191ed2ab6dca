#include "kit/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kit/ending.h"

namespace {
SeededRandom production;

// Never a silent fall-back to the fixed seed or the clock: the sysop asked for this source.
std::uint64_t systemSeed() {
  std::uint64_t seed = 0;
  ssize_t got = -1;
  do {
    got = getrandom(&seed, sizeof seed, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof seed)) {
    throw FatalError(std::string("the system's random source cannot be read: ") +
                     (got < 0 ? std::strerror(errno) : "too few bytes"));
  }
  return seed;
}
}  // namespace

RandomSource* RNG = &production;

void RESETRANDOM() {
  production = SeededRandom();
  RNG = &production;
}

std::optional<RandomStart> RANDOMSTARTNAMED(std::string_view name) {
  if (name == "fixed") {
    return RandomStart::kFixed;
  }
  if (name == "system") {
    return RandomStart::kSystem;
  }
  return std::nullopt;
}

void STARTRANDOM(RandomStart start) {
  RESETRANDOM();
  if (start == RandomStart::kSystem) {
    production = SeededRandom(systemSeed());
  }
}

double SeededRandom::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double Random() {
  return RNG->next();
}

int Random(int n) {
  int k = static_cast<int>(RNG->next() * n);
  return k < n ? k : n - 1;
}
