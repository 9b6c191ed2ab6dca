#include "kit/lockwait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "kit/crt.h"
#include "tests/support/world.h"

namespace {
constexpr const char* kLockFile = "data/visits.lck";
constexpr off_t kByte = 1234567;

int openLockFile() {
  return open(kLockFile, O_RDWR | O_CREAT, 0666);
}

// Another process holding the lock on a byte of the lock file until this object ends: after
// `hangUpMs` it hangs this process up, then after `givenBackMs` more it gives the lock
// back (-1: never).
class Holder {
 public:
  Holder(int hangUpMs, int givenBackMs) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(stop_) != 0) {
      throw std::runtime_error("pipe");
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(stop_[1]);
      const int fd = openLockFile();
      struct flock range = LOCKRANGE(F_WRLCK, kByte, 1);
      char held = fcntl(fd, F_OFD_SETLK, &range) == 0 ? 1 : 0;
      if (write(ready[1], &held, 1) != 1) {
        _exit(1);
      }
      pollfd stopped{stop_[0], POLLIN, 0};
      if (hangUpMs >= 0 && poll(&stopped, 1, hangUpMs) == 0) {
        kill(getppid(), SIGHUP);
      }
      poll(&stopped, 1, givenBackMs);
      _exit(0);
    }
    close(stop_[0]);
    close(ready[1]);
    char held = 0;
    held_ = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
  }
  ~Holder() {
    close(stop_[1]);
    waitpid(pid_, nullptr, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool held() const { return held_; }

 private:
  int stop_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

struct WaitCase {
  const char* what;
  bool held;
  int hangUpMs;
  int givenBackMs;
  int limitMs;
  bool taken;
};

void elsewhere(int signum) {
  (void)signum;
}

class LockWaitTest : public WorldTest {};

// The real wait, against a real process: the lock is taken when it is free or given back
// in time; a hang-up ends the wait. Each wait leaves the timer stopped and SIGALRM as
// it found it.
TEST_F(LockWaitTest, TakesTheLockWhenItComesFreeUntilTheTimeRunsOutOrTheLineDrops) {
  const WaitCase cases[] = {
      {"free, no wait", false, -1, -1, 0, true},
      {"free", false, -1, -1, 10000, true},
      {"held, no wait", true, -1, -1, 0, false},
      {"held all along", true, -1, -1, 100, false},
      {"given back during the wait", true, -1, 50, 10000, true},
      // Were the hang-up not to end the wait, the lock given back later would be taken.
      {"a hang-up during the wait", true, 50, 5000, 10000, false},
  };
  CHECKHANGUP();
  struct sigaction mine {};
  mine.sa_handler = elsewhere;
  sigemptyset(&mine.sa_mask);
  sigaction(SIGALRM, &mine, nullptr);
  BlockingLockWait wait;
  for (const WaitCase& c : cases) {
    HANGUP = 0;
    bool taken = false;
    {
      std::optional<Holder> holder;
      if (c.held) {
        holder.emplace(c.hangUpMs, c.givenBackMs);
        ASSERT_TRUE(holder->held()) << c.what;
      }
      const int fd = openLockFile();
      taken = wait.TAKE(fd, kByte, c.limitMs);
      close(fd);
    }
    EXPECT_EQ(taken, c.taken) << c.what;
    EXPECT_EQ(HANGUP != 0, c.hangUpMs >= 0) << c.what;
    struct sigaction now {};
    sigaction(SIGALRM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, elsewhere) << c.what;
    itimerval timer{};
    getitimer(ITIMER_REAL, &timer);
    EXPECT_EQ(timer.it_value.tv_sec + timer.it_value.tv_usec, 0) << c.what;
  }
  signal(SIGALRM, SIG_DFL);
  HANGUP = 0;
}
}  // namespace
