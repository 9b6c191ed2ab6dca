#include "kit/owner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

void GIVEOWNER(int FD, uid_t OWNER, gid_t GROUP) {
  struct stat now {};
  if (::fstat(FD, &now) != 0 || (now.st_uid == OWNER && now.st_gid == GROUP)) {
    return;
  }
  if (::fchown(FD, OWNER, GROUP) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(FD, static_cast<uid_t>(-1), GROUP);
  }
}

void OWNLIKE(int FD, const std::string& FOLDER) {
  struct stat folder {};
  if (::stat(FOLDER.c_str(), &folder) == 0) {
    GIVEOWNER(FD, folder.st_uid, folder.st_gid);
  }
}

std::string FOLDEROF(const std::string& PATH) {
  std::string path = PATH;
  while (path.size() > 1 && path.ends_with('/')) {
    path.pop_back();
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MAKEFOLDER(const std::string& PATH) {
  return MAKEFOLDER(PATH, FOLDEROF(PATH));
}

bool MAKEFOLDER(const std::string& PATH, const std::string& LIKE) {
  if (::mkdir(PATH.c_str(), 0777) != 0) {
    return false;
  }
  const int fd = ::open(PATH.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    OWNLIKE(fd, LIKE);
    ::close(fd);
  }
  return true;
}
