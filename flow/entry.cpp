#include "flow/entry.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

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
  std::optional<std::string> fatal;
  try {
    MAINPROGRAM();
  } catch (const VisitEnd&) {
  } catch (const std::exception& error) {
    // A fatal error of the game's own, or one of the runtime's such as memory running out.
    fatal = error.what();
  } catch (...) {
    fatal = "an unknown error";
  }
  CLOSELOG();
  UNLOCKGAME();
  CRT->DONE();
  // After the terminal is given back, so the message stays readable.
  if (fatal) {
    reportFatal(fatal->c_str());
    return kFatalStatus;
  }
  return 0;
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
