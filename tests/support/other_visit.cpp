#include "tests/support/other_visit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "store/locks.h"

OtherVisit::OtherVisit(const std::string& name) {
  int ready[2];
  int hold[2];
  if (pipe(ready) != 0 || pipe(hold) != 0) {
    throw std::runtime_error("pipe");
  }
  pid_ = fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork");
  }
  if (pid_ == 0) {
    close(ready[0]);
    close(hold[1]);
    // Its own open lock file: the one it shares with the test belongs to the test's visit.
    char held = 0;
    try {
      FREEHEROES();
      held = TAKEHERO(name) ? 1 : 0;
    } catch (...) {
    }
    char none = 0;
    if (write(ready[1], &held, 1) == 1) {
      while (read(hold[0], &none, 1) > 0) {
      }
    }
    _exit(0);
  }
  close(ready[1]);
  close(hold[0]);
  hold_ = hold[1];
  char held = 0;
  const bool told = read(ready[0], &held, 1) == 1;
  close(ready[0]);
  if (!told || held != 1) {
    end();
    throw std::runtime_error("the other visit could not take " + name);
  }
}

OtherVisit::~OtherVisit() {
  end();
}

void OtherVisit::end() {
  if (hold_ >= 0) {
    close(hold_);
    hold_ = -1;
  }
  if (pid_ > 0) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}
