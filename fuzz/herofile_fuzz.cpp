// The hero file, read at start-up; a roster that is read is saved, and what the game saves
// it must read back and save the same.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"
#include "kit/ending.h"
#include "kit/textfile.h"
#include "store/herofile.h"

namespace {
std::string savedRoster() {
  try {
    LEAVE();
  } catch (const VisitEnd&) {
  }
  TextFile f;
  f.openOrDie("data/characte.hlw");
  return f.contents();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  freshVisit();
  putFile("data/characte.hlw", asText(data, size));
  bool read = false;
  survive({"data/characte.hlw"}, [&] {
    READROSTER();
    read = true;
  });
  if (!read) {
    return 0;
  }
  const std::string saved = savedRoster();
  try {
    READROSTER();
  } catch (const FatalError& error) {
    std::fprintf(stderr, "the game wrote a roster it cannot read: %s\n", error.what());
    std::abort();
  }
  if (savedRoster() != saved) {
    std::fprintf(stderr, "a roster saved twice differs\n");
    std::abort();
  }
  return 0;
}
