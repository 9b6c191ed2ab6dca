#include "flow/entry.h"

#include <cstdio>
#include <exception>

#include "flow/lock.h"
#include "flow/visit.h"
#include "kit/console.h"
#include "kit/curses_console.h"
#include "kit/door.h"
#include "kit/ending.h"

namespace {
void reportFatal(const char* message) {
  std::fprintf(stderr, "stormhallow: %s\n", message);
}
}  // namespace

int RUNVISIT() {
  std::exception_ptr failure;
  try {
    MAINPROGRAM();
  } catch (const VisitEnd&) {
  } catch (...) {
    // A fatal error of the game's own, or anything else, memory running out included.
    failure = std::current_exception();
  }
  CLOSELOG();
  UNLOCKGAME();
  CRT->DONE();
  if (!failure) {
    return 0;
  }
  // After the terminal is given back, so the message stays readable.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    reportFatal(error.what());
  } catch (...) {
    reportFatal("an unknown error");
  }
  return kFatalStatus;
}

int STORMHALLOW(int argc, char** argv) {
  PARAMFN = argc > 1 ? argv[1] : "";
  try {
    CursesConsole console;
    CRT = &console;
    return RUNVISIT();
  } catch (const std::exception& error) {
    reportFatal(error.what());
    return kFatalStatus;
  }
}
