#include "kit/version.h"

#include <cstdio>

// Written by the build: the project's version and the checkout's revision, if any.
#include "stormhallow_revision.h"

std::string VERSIONLINE(std::string_view program) {
  std::string line = std::string(program) + " " + STORMHALLOW_VERSION;
  if (*STORMHALLOW_REVISION != '\0') {
    line += std::string(" (revision ") + STORMHALLOW_REVISION + ")";
  }
  return line;
}

int SHOWVERSION(std::string_view program) {
  std::puts(VERSIONLINE(program).c_str());
  return 0;
}
