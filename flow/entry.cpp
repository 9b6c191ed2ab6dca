#include "flow/entry.h"

#include <cstdio>

#include "flow/options.h"
#include "flow/visit.h"
#include "kit/console.h"
#include "kit/curses_console.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "store/locks.h"

namespace {
void reportFatal(const char* message) {
  std::fprintf(stderr, "stormhallow: %s\n", message);
}
}  // namespace

int RUNVISIT() {
  int status = 0;
  std::string fatal;
  try {
    MAINPROGRAM();
  } catch (const VisitEnd& end) {
    status = end.status;
  } catch (const FatalError& error) {
    fatal = error.what();
    status = kFatalStatus;
  }
  CLOSELOG();
  FREEHEROES();
  CRT->DONE();
  // After the terminal is given back, so the message stays readable.
  if (!fatal.empty()) {
    reportFatal(fatal.c_str());
  }
  return status;
}

int STORMHALLOW(int argc, char** argv) {
  Options options;
  try {
    options = READOPTIONS(argc, argv);
  } catch (const FatalError& error) {
    // Before the terminal or any file is touched.
    reportFatal(error.what());
    return kFatalStatus;
  }
  if (options.help) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  PARAMFN = options.paramFile;
  if (PARAMFN.empty()) {
    // Before the terminal is set up, so that lines typed by hand show as they are typed.
    PARAMLINES = READPARAMLINES();
  }
  int status = kFatalStatus;
  try {
    CursesConsole console(options.charset);
    CRT = &console;
    status = RUNVISIT();
  } catch (const FatalError& error) {
    reportFatal(error.what());
  }
  DRAINOUTPUT();
  return status;
}
