#pragma once
// A visit on another node, as far as this one can tell: a real process, forked from the
// test, that holds a hero of the game folder in the current folder until it ends.

#include <sys/types.h>

#include <string>

class OtherVisit {
 public:
  // Starts the process and waits until it holds the hero of this user name.
  explicit OtherVisit(const std::string& name);
  ~OtherVisit();
  OtherVisit(const OtherVisit&) = delete;
  OtherVisit& operator=(const OtherVisit&) = delete;

  // Ends the process; the kernel gives its hero back.
  void end();

 private:
  pid_t pid_ = -1;
  int hold_ = -1;  // the process ends when this end of its pipe closes
};
