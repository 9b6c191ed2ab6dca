#include "kit/lockwait.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>

#include "kit/crt.h"

namespace {
// The timer breaks the wait off this often, so that a hang-up that comes in the instant
// before the flock begins, and so cannot break it off, is still seen within a tick.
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
    action.sa_flags = 0;  // no SA_RESTART: each tick breaks the flock off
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

bool BlockingLockWait::TAKE(int fd, int ms) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    return true;
  }
  if (errno != EWOULDBLOCK || ms <= 0) {
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  Ticking ticking;
  bool taken = false;
  bool failed = false;
  while (!taken && !failed && !HANGUP && std::chrono::steady_clock::now() < deadline) {
    taken = flock(fd, LOCK_EX) == 0;
    failed = !taken && errno != EINTR;
  }
  return taken;
}
