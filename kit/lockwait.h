#pragma once
// Waiting for an exclusive lock that another process holds: the lock is taken the moment
// it is given back, the wait has a time limit, and a hang-up ends it. Tests put a wait of
// their own in its place, one that never blocks.

#include <fcntl.h>

class LockWait {
 public:
  virtual ~LockWait() = default;
  // Takes the exclusive lock on byte `byte` of the open file fd, held by that open file
  // (the kernel drops it with the file's last descriptor, and so with the process), waiting
  // at most ms for it; false when the time ran out or the caller hung up first.
  virtual bool TAKE(int fd, off_t byte, int ms) = 0;
};

// The real wait: a blocking lock, broken off by the hang-up signal and by a timer.
class BlockingLockWait : public LockWait {
 public:
  bool TAKE(int fd, off_t byte, int ms) override;
};

extern LockWait* LOCKWAIT;

// The record of a lock of `type` on `length` bytes of a file from `start` (a length of 0:
// every byte from there on), for the locks of an open file.
struct flock LOCKRANGE(short type, off_t start, off_t length);
