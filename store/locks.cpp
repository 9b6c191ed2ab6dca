#include "store/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/door.h"
#include "kit/ending.h"
#include "kit/lockwait.h"
#include "kit/owner.h"

namespace {
int folderFd = -1;
int folderDepth = 0;

int heroFd = -1;

std::string heroLockFile() {
  return DATAPATH + "visits.lck";
}

// Another visit holds the folder for the milliseconds of a save. One that holds it far
// longer is stuck (stopped by hand): the visits waiting for it end rather than hang.
constexpr int kFolderWaitMs = 30000;
constexpr int kFolderPollMs = 2;

void lockFolder() {
  folderFd = ::open(DATAPATH.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Without a data folder there is nothing to guard: the readers report it.
  if (folderFd < 0) {
    return;
  }
  for (int waited = 0; flock(folderFd, LOCK_EX | LOCK_NB) != 0; waited += kFolderPollMs) {
    const int error = errno;
    if ((error != EWOULDBLOCK && error != EINTR) || waited >= kFolderWaitMs) {
      ::close(folderFd);
      folderFd = -1;
      FATAL(DATAPATH, 0,
            error == EWOULDBLOCK ? "is held by another visit for longer than 30 seconds"
                                 : std::string("cannot be locked (") + std::strerror(error) + ")");
    }
    ::usleep(kFolderPollMs * 1000);
  }
}

// 62 bits of the FNV-1a hash: an offset that a lock of one byte can take, far apart for
// different names.
off_t heroByte(const std::string& name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : name) {
    hash = (hash ^ c) * 1099511628211ULL;
  }
  return static_cast<off_t>(hash & ((std::uint64_t{1} << 62) - 1));
}

// The lock file, opened once a visit; -1 without a data folder, where there is nothing to
// guard and the readers report what is missing.
int heroLocks() {
  if (heroFd >= 0) {
    return heroFd;
  }
  heroFd = ::open(heroLockFile().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (heroFd >= 0) {
    // A lock file that a sysop's own first visit makes must serve the board's user too.
    OWNLIKE(heroFd, DATAPATH);
    STARTMADE(heroLockFile());
  } else if (errno == EEXIST) {
    heroFd = ::open(heroLockFile().c_str(), O_RDWR | O_CLOEXEC);
  }
  if (heroFd < 0 && errno != ENOENT) {
    FATAL(heroLockFile(), 0, std::string("cannot be opened (") + std::strerror(errno) + ")");
  }
  return heroFd;
}

}  // namespace

FolderLock::FolderLock() {
  if (folderDepth == 0) {
    lockFolder();
  }
  ++folderDepth;
}

FolderLock::~FolderLock() {
  if (--folderDepth == 0 && folderFd >= 0) {
    ::close(folderFd);
    folderFd = -1;
  }
}

bool TAKEHERO(const std::string& name, int ms) {
  const int fd = heroLocks();
  return fd < 0 || LOCKWAIT->TAKE(fd, heroByte(name), ms);
}

void FREEHERO(const std::string& name) {
  struct flock range = LOCKRANGE(F_UNLCK, heroByte(name), 1);
  if (heroFd >= 0) {
    fcntl(heroFd, F_OFD_SETLK, &range);
  }
}

namespace {
// Another visit holds a lock on these bytes of the lock file.
bool heldElsewhere(off_t start, off_t length) {
  const int fd = heroLocks();
  if (fd < 0) {
    return false;
  }
  struct flock range = LOCKRANGE(F_WRLCK, start, length);
  if (fcntl(fd, F_OFD_GETLK, &range) != 0) {
    FATAL(heroLockFile(), 0,
          std::string("cannot be read for locks (") + std::strerror(errno) + ")");
  }
  return range.l_type != F_UNLCK;
}
}  // namespace

bool OTHERVISITS() {
  return heldElsewhere(0, 0);
}

bool HEROHELD(const std::string& name) {
  return heldElsewhere(heroByte(name), 1);
}

void FREEHEROES() {
  if (heroFd >= 0) {
    ::close(heroFd);
    heroFd = -1;
  }
}
