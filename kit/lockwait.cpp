#include "kit/lockwait.h"

#include <signal.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>

#include "kit/crt.h"

namespace {
// The timer breaks the wait off this often, so that a hang-up that comes in the instant
// before the blocking lock begins, and so cannot break it off, is still seen within a tick.
constexpr suseconds_t kTickMicroseconds = 100'000;

BlockingLockWait blockingLockWait;

void tick(int signum) {
  (void)signum;
}

// SIGALRM at every tick, for as long as the wait lasts; the signal's own handling is put
// back afterwards.
class Ticking {
 public:
  Ticking() {
    struct sigaction action {};
    action.sa_handler = tick;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: each tick breaks the blocking lock off
    sigaction(SIGALRM, &action, &before_);
    const itimerval every{{0, kTickMicroseconds}, {0, kTickMicroseconds}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~Ticking() {
    const itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
    sigaction(SIGALRM, &before_, nullptr);
  }
  Ticking(const Ticking&) = delete;
  Ticking& operator=(const Ticking&) = delete;

 private:
  struct sigaction before_ {};
};
}  // namespace

LockWait* LOCKWAIT = &blockingLockWait;

struct flock LOCKRANGE(short type, off_t start, off_t length) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return range;
}

bool BlockingLockWait::TAKE(int fd, off_t byte, int ms) {
  struct flock range = LOCKRANGE(F_WRLCK, byte, 1);
  if (fcntl(fd, F_OFD_SETLK, &range) == 0) {
    return true;
  }
  if ((errno != EAGAIN && errno != EACCES) || ms <= 0) {
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  Ticking ticking;
  bool taken = false;
  bool failed = false;
  while (!taken && !failed && !HANGUP && std::chrono::steady_clock::now() < deadline) {
    taken = fcntl(fd, F_OFD_SETLKW, &range) == 0;
    failed = !taken && errno != EINTR;
  }
  return taken;
}
