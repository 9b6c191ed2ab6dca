#include "league/outbound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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

// The busy flag of a node, made ours: another program's is waited for.
bool takeBusy(const std::string& flag, int waitMs, std::string& fault) {
  for (int waited = 0;; waited += kPollMs) {
    const int fd = ::open(flag.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // The mailer's to remove if this run never comes back for it.
      OWNLIKE(fd, FOLDEROF(flag));
      const std::string pid = std::to_string(::getpid()) + "\n";
      [[maybe_unused]] const ssize_t n = ::write(fd, pid.data(), pid.size());
      ::close(fd);
      return true;
    }
    if (errno != EEXIST) {
      fault = flag + ": cannot be made (" + std::strerror(errno) + ")";
      return false;
    }
    if (waited >= waitMs) {
      fault = flag + ": the mailer has been busy with this address for longer than " +
              std::to_string(waitMs / 1000) + " seconds; try again later";
      return false;
    }
    ::usleep(kPollMs * 1000);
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
  std::string folder = outbound;
  while (folder.size() > 1 && folder.ends_with('/')) {
    folder.pop_back();
  }
  if (to.ZONE != home) {
    folder += '.';
    folder += hex(to.ZONE, 3);
  }
  std::string base = folder + "/" + hex(to.NET, 4) + hex(to.NODE, 4);
  return to.POINT == 0 ? base : base + ".pnt/" + hex(to.POINT, 8);
}

bool SENDFILE(const std::string& outbound, int home, const FTNADDRESS& to, char flavour,
              const std::string& file, const std::string& ours, bool sent, int waitMs,
              std::string& fault) {
  const std::string base = FLOWBASE(outbound, home, to);
  const std::string zoneFolder = FLOWBASE(outbound, home, FTNADDRESS{to.ZONE, 0, 0, 0});
  if (!makeFolder(zoneFolder.substr(0, zoneFolder.rfind('/'))) ||
      (to.POINT != 0 && !makeFolder(base.substr(0, base.rfind('/'))))) {
    fault = base + ": its folder cannot be made (" + std::strerror(errno) + ")";
    return false;
  }
  // A point's busy flag is the point's own.
  const std::string flag = base + ".bsy";
  if (!takeBusy(flag, waitMs, fault)) {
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
