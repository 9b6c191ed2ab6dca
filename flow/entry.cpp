#include "flow/entry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "flow/options.h"
#include "flow/visit.h"
#include "kit/console.h"
#include "kit/crt.h"
#include "kit/curses_console.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/random.h"
#include "kit/version.h"
#include "store/locks.h"

namespace {
void reportFatal(const char* message) {
  std::fprintf(stderr, "stormhallow: %s\n", message);
}

// A local visit plays in the game folder it names, or in the current folder.
void enterFolder(const std::string& folder) {
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
    FATAL(folder, 0, std::string("cannot be entered (") + std::strerror(errno) + ")");
  }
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
  FREEHEROES();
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
  Options options;
  try {
    options = READOPTIONS(argc, argv);
    if (options.help) {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (options.version) {
      return SHOWVERSION("stormhallow");
    }
    STARTRANDOM(options.random);
    if (options.local) {
      enterFolder(options.folder);
      PARAMLINES = LOCALPARAMLINES(*options.local, options.sysop);
    }
  } catch (const FatalError& error) {
    // Before the terminal or any file is touched.
    reportFatal(error.what());
    return kFatalStatus;
  }
  PARAMFN = options.paramFile;
  IDLESECONDS = options.idleSeconds;
  if (PARAMFN.empty() && !options.local) {
    // Before the terminal is set up, so that lines typed by hand show as they are typed.
    PARAMLINES = READPARAMLINES();
  }
  int status = kFatalStatus;
  try {
    CursesConsole console(options.charset);
    CRT = &console;
    status = RUNVISIT();
  } catch (const std::exception& error) {
    reportFatal(error.what());
  }
  DRAINOUTPUT();
  return status;
}
