#pragma once
// Visits on several nodes share one game folder. Two kinds of lock keep them apart, and
// the kernel drops both however a visit ends, SIGKILL included:
// - the data folder, held for the few milliseconds of a read-merge-write of its files,
//   never while the game waits for a key;
// - one byte per hero in data/visits.lck, at an offset drawn from the user name, held by
//   the visit that plays the hero and by a visit that fights it.

#include <string>

// Holds the data folder while it lives, after any other visit's step there has ended.
// Nested holds in one visit share the first.
class FolderLock {
 public:
  FolderLock();
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
};

// Takes the hero of this user name for this visit, waiting at most ms for another visit
// to give it back; false when it did not, or the caller hung up.
bool TAKEHERO(const std::string& name, int ms = 0);
// Gives back a hero this visit took.
void FREEHERO(const std::string& name);
// Some other visit holds a hero: it is in the game.
bool OTHERVISITS();
// Another visit holds the hero of this user name, seen without taking it.
bool HEROHELD(const std::string& name);
// Gives back every hero this visit holds; the end of the process does the same.
void FREEHEROES();
