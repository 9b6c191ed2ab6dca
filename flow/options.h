#pragma once
// The sysop's options on the command line, before the parameter file.

#include <optional>
#include <string>

#include "kit/cp437.h"
#include "kit/random.h"

struct Options {
  std::optional<Charset> charset;  // none: by the locale
  RandomStart random = RandomStart::kFixed;
  int idleSeconds = 0;  // the limit on a silent line; 0: none
  bool help = false;
  bool version = false;
  std::string paramFile;  // empty: the parameter lines come from standard input
  // A local visit, played without a parameter file: the caller's user name, the sysop or
  // not, and the game folder to play in (empty: the current folder).
  std::optional<std::string> local;
  bool sysop = false;
  std::string folder;
};

// Reads the command line. An option the game does not know, or a value it does not know
// for one, throws FatalError naming it.
Options READOPTIONS(int argc, char** argv);

// What --help shows.
extern const char* const USAGE;
