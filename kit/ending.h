#pragma once
// Every way a visit ends. Nothing exits deep inside: each throws to the program entry,
// which closes the sysop log, releases the game, gives the terminal back and sets the
// exit status.

#include <stdexcept>
#include <string>

// Thrown by RETURN: the visit is over, an ordinary end with exit status 0.
struct VisitEnd {};

// A fatal input/output error: the program stops at once and nothing is saved.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Exit status after a fatal error.
constexpr int kFatalStatus = 2;

// Closes the sysop log and ends the visit.
[[noreturn]] void RETURN();

// Stops the visit with a fatal error naming the file, the line (0: none) and what was
// expected or what failed.
[[noreturn]] void FATAL(const std::string& file, int line, const std::string& what);
