#include "tests/support/board_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

bool RUNNINGASROOT() {
  return ::geteuid() == 0;
}

void GIVETOBOARD(const std::string& PATH) {
  ::lchown(PATH.c_str(), kBoardUid, kBoardGid);
  std::error_code ignored;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(PATH, ignored))) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PATH, ignored)) {
      ::lchown(entry.path().c_str(), kBoardUid, kBoardGid);
    }
  }
}

std::string OWNEROF(const std::string& PATH) {
  struct stat st {};
  if (::lstat(PATH.c_str(), &st) != 0) {
    return "(missing)";
  }
  return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

bool ASBOARDUSER(const std::function<bool()>& BODY) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool became =
        ::setgroups(0, nullptr) == 0 && ::setgid(kBoardGid) == 0 && ::setuid(kBoardUid) == 0;
    ::_exit(became && BODY() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}
