#pragma once
// Waiting for an exclusive lock that another process holds: the lock is taken the moment
// it is given back, the wait has a time limit, and a hang-up ends it. Tests put a wait of
// their own in its place, one that never blocks.

class LockWait {
 public:
  virtual ~LockWait() = default;
  // Takes the exclusive lock on the open file fd, waiting at most ms for it; false when
  // the time ran out or the caller hung up first.
  virtual bool TAKE(int fd, int ms) = 0;
};

// The real wait: a blocking flock, broken off by the hang-up signal and by a timer.
class BlockingLockWait : public LockWait {
 public:
  bool TAKE(int fd, int ms) override;
};

extern LockWait* LOCKWAIT;
