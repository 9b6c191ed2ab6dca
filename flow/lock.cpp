#include "flow/lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "kit/console.h"
#include "kit/crt.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/lockwait.h"
#include "kit/text.h"

namespace {
constexpr int kWaitSeconds = 30;

// The lock is on the data folder itself: nothing is left behind by a visit that dies.
int lockFd = -1;

// Keys typed while waiting count for nothing: read and thrown away, not left for later.
void discardKeys() {
  while (!EMPTY() && !HANGUP) {
    unsigned char ignored = 0;
    NUGETKEY(ignored);
  }
}

void showNow() {
  CRT->NDONOW(true);
  UPDATETHESCREEN();
}
}  // namespace

bool WAITFORLOCK(int fd) {
  for (int left = kWaitSeconds; left > 0 && !HANGUP; --left) {
    PROMPT("\rWaiting for the gates to open: " + PADL(std::to_string(left), 2) + " ");
    showNow();
    const bool taken = LOCKWAIT->TAKE(fd, 1000);
    discardKeys();
    if (taken) {
      NL();
      return true;
    }
  }
  NL();
  return false;
}

void LOCKGAME() {
  lockFd = ::open(DATAPATH.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Without a data folder there is nothing to guard: the hero file's reader reports it.
  if (lockFd < 0 || LOCKWAIT->TAKE(lockFd, 0)) {
    return;
  }
  ANSIC(3);
  PRINT("Another hero walks the streets of Esmor just now; please wait a moment.");
  if (WAITFORLOCK(lockFd)) {
    return;
  }
  PRINT("The gates of Esmor stay closed. Please come back later.");
  showNow();
  RETURN();
}

void UNLOCKGAME() {
  if (lockFd >= 0) {
    ::close(lockFd);
    lockFd = -1;
  }
}
