#include "league/outbound.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/textfile.h"

namespace {
constexpr int kPollMs = 50;

std::string hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, static_cast<unsigned>(value));
  return text;
}

bool makeFolder(const std::string& path) {
  return MAKEFOLDER(path) || errno == EEXIST;
}

std::string withoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.ends_with('/')) {
    folder.pop_back();
  }
  return folder;
}

// What our own busy flags hold under the process id, so that a later run knows one that a
// killed run of ours left behind.
constexpr std::string_view kOwnMark = "stormhallow-league";

std::string ageText(long long seconds) {
  if (seconds < 120) {
    return std::to_string(seconds) + " s";
  }
  if (seconds < 2 * 3600) {
    return std::to_string(seconds / 60) + " min";
  }
  if (seconds < 2 * 86400) {
    return std::to_string(seconds / 3600) + " h";
  }
  return std::to_string(seconds / 86400) + " days";
}

// The flag at PATH as it is at the time NOW, and its file's identity; false when there is
// none.
bool readFlag(const std::string& path, long long now, BUSYFLAG& flag, struct stat& st) {
  if (::lstat(path.c_str(), &st) != 0) {
    return false;
  }
  flag = BUSYFLAG{};
  flag.PATH = path;
  flag.AGE = std::max(0LL, now - static_cast<long long>(st.st_mtime));
  char text[64] = {};
  ssize_t n = 0;
  if (S_ISREG(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      n = std::max<ssize_t>(0, ::read(fd, text, sizeof text - 1));
      ::close(fd);
    }
  }
  const std::string_view held(text, static_cast<std::size_t>(n));
  const std::size_t digits = std::min(held.find_first_not_of("0123456789"), held.size());
  if (digits > 0 && digits <= 9) {
    flag.PID = std::stol(std::string(held.substr(0, digits)));
  }
  flag.OURS = held.substr(digits).starts_with("\n" + std::string(kOwnMark) + "\n");
  flag.GONE = flag.PID > 0 && ::kill(static_cast<pid_t>(flag.PID), 0) != 0 && errno == ESRCH;
  return true;
}

// Removes the busy flag PATH when it is stale; CLEARED tells it. True when the flag is gone
// and may be taken at once.
bool clearStale(const std::string& path, std::string& cleared) {
  BUSYFLAG flag;
  struct stat judged {};
  if (!readFlag(path, std::time(nullptr), flag, judged)) {
    return true;
  }
  if (!flag.STALE() || !S_ISREG(judged.st_mode)) {
    return false;
  }
  // Moved aside first: another program may replace the flag between the judging and the
  // removal, and its new flag must stay.
  const std::string aside = path + "." + std::to_string(::getpid()) + ".stale";
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    return errno == ENOENT;
  }
  struct stat moved {};
  const bool same = ::lstat(aside.c_str(), &moved) == 0 && moved.st_dev == judged.st_dev &&
                    moved.st_ino == judged.st_ino &&
                    moved.st_mtim.tv_sec == judged.st_mtim.tv_sec &&
                    moved.st_mtim.tv_nsec == judged.st_mtim.tv_nsec;
  if (!same) {
    [[maybe_unused]] const int back = ::link(aside.c_str(), path.c_str());
  }
  ::unlink(aside.c_str());
  if (same) {
    cleared = "Stale busy flag removed: " + BUSYTEXT(flag);
  }
  return same;
}

// The busy flag of a node, made ours: a stale one is removed, another program's waited for.
bool takeBusy(const std::string& flag, int waitMs, std::string& fault, std::string& cleared) {
  for (int waited = 0;; waited += kPollMs) {
    const int fd = ::open(flag.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // The process id first, as every mailer writes it; the mailer's to remove if this
      // run never comes back for it.
      OWNLIKE(fd, FOLDEROF(flag));
      const std::string held = std::to_string(::getpid()) + "\n" + std::string(kOwnMark) + "\n";
      [[maybe_unused]] const ssize_t n = ::write(fd, held.data(), held.size());
      ::close(fd);
      return true;
    }
    if (errno != EEXIST) {
      fault = flag + ": cannot be made (" + std::strerror(errno) + ")";
      return false;
    }
    if (clearStale(flag, cleared)) {
      continue;
    }
    if (waited >= waitMs) {
      fault = flag + ": the mailer has been busy with this address for longer than " +
              std::to_string(waitMs / 1000) + " seconds; try again later";
      return false;
    }
    ::usleep(kPollMs * 1000);
  }
}

// The names in FOLDER, sorted; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') {
        names.emplace_back(entry->d_name);
      }
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool hasSuffix(const std::string& name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

void addFlags(const std::string& folder, long long now, std::vector<BUSYFLAG>& flags, bool points) {
  for (const std::string& name : namesIn(folder)) {
    BUSYFLAG flag;
    struct stat st {};
    if (hasSuffix(name, ".bsy") && readFlag(folder + "/" + name, now, flag, st)) {
      flags.push_back(flag);
    } else if (points && hasSuffix(name, ".pnt")) {
      addFlags(folder + "/" + name, now, flags, false);
    }
  }
}

// The path a flow file's line names, without its leading action character.
std::string listedPath(std::string line) {
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (!line.empty() && std::string_view("^#~-!@").find(line[0]) != std::string_view::npos) {
    line.erase(0, 1);
  }
  return line;
}

// The flow file PATH without the files of OURS; WITH added at its end when not empty.
bool rewriteFlow(const std::string& path, const std::string& ours, const std::string& with) {
  TextFile old;
  std::string kept;
  if (old.open(path)) {
    while (!old.eof()) {
      const std::string line = old.readLine(std::string::npos);
      if (!line.empty() && !listedPath(line).starts_with(ours)) {
        kept += line + "\n";
      }
    }
  } else if (with.empty()) {
    return true;
  }
  kept += with;
  if (kept.empty()) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  }
  SAVEFILE(path, kept);
  return true;
}
}  // namespace

std::string FLOWBASE(const std::string& outbound, int home, const FTNADDRESS& to) {
  std::string folder = withoutSlash(outbound);
  if (to.ZONE != home) {
    folder += '.';
    folder += hex(to.ZONE, 3);
  }
  std::string base = folder + "/" + hex(to.NET, 4) + hex(to.NODE, 4);
  return to.POINT == 0 ? base : base + ".pnt/" + hex(to.POINT, 8);
}

bool SENDFILE(const std::string& outbound, int home, const FTNADDRESS& to, char flavour,
              const std::string& file, const std::string& ours, bool sent, int waitMs,
              std::string& fault, std::string& cleared) {
  const std::string base = FLOWBASE(outbound, home, to);
  const std::string zoneFolder = FLOWBASE(outbound, home, FTNADDRESS{to.ZONE, 0, 0, 0});
  // Another zone's folder lies beside the outbound and a point's under it, made when first
  // needed; the outbound itself is the mailer's.
  if ((to.ZONE != home && !makeFolder(zoneFolder.substr(0, zoneFolder.rfind('/')))) ||
      (to.POINT != 0 && !makeFolder(base.substr(0, base.rfind('/'))))) {
    fault = base + ": its folder cannot be made (" + std::strerror(errno) + ")";
    return false;
  }
  // A point's busy flag is the point's own.
  const std::string flag = base + ".bsy";
  if (!takeBusy(flag, waitMs, fault, cleared)) {
    return false;
  }
  bool ok = true;
  try {
    for (char f : std::string_view("fchd")) {
      const std::string line = f == flavour ? std::string(sent ? "^" : "") + file + "\n" : "";
      ok = rewriteFlow(base + "." + f + "lo", ours, line) && ok;
    }
    if (!ok) {
      fault = base + ": a flow file cannot be rewritten (" + std::strerror(errno) + ")";
    }
  } catch (const FatalError& e) {
    ok = false;
    fault = e.what();
  }
  ::unlink(flag.c_str());
  return ok;
}

bool WAITINGFOR(const std::string& outbound, int home, const FTNADDRESS& to,
                const std::string& ours) {
  const std::string base = FLOWBASE(outbound, home, to);
  for (char f : std::string_view("fchd")) {
    TextFile flow;
    if (!flow.open(base + "." + f + "lo")) {
      continue;
    }
    while (!flow.eof()) {
      const std::string line = flow.readLine(std::string::npos);
      if (!line.starts_with('~') && listedPath(line).starts_with(ours)) {
        return true;
      }
    }
  }
  return false;
}

std::vector<BUSYFLAG> BUSYFLAGS(const std::string& outbound, long long now) {
  const std::string folder = withoutSlash(outbound);
  std::vector<BUSYFLAG> flags;
  addFlags(folder, now, flags, true);
  // Other zones' folders: the outbound's name, a point and the zone in three hex digits.
  const std::size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
  const std::string name = folder.substr(slash + 1);
  for (const std::string& other : namesIn(parent)) {
    if (other.size() == name.size() + 4 && other.starts_with(name + ".") &&
        other.find_first_not_of("0123456789abcdefABCDEF", name.size() + 1) == std::string::npos) {
      addFlags(parent + other, now, flags, true);
    }
  }
  return flags;
}

std::string BUSYTEXT(const BUSYFLAG& flag) {
  std::string text = flag.PATH + ": ";
  const std::string pid = "process " + std::to_string(flag.PID);
  if (flag.OURS) {
    text += "made by stormhallow-league, " + pid;
  } else {
    text += "the mailer's" + (flag.PID > 0 ? " (" + pid + ")" : std::string());
  }
  text += flag.GONE ? ", which has ended" : "";
  text += "; untouched for " + ageText(flag.AGE);
  return flag.STALE() ? text + "; stale" : text;
}
