#include "bench/pty_run.h"

#include <poll.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <fstream>
#include <stdexcept>

namespace {
// Output with no key sent may be a screen that only moved: after this long, the screen
// alone decides.
constexpr int kSilentKeyMs = 2000;
constexpr int kSliceMs = 50;
constexpr int kCannotTrace = 125;

double millisBetween(std::chrono::steady_clock::time_point a,
                     std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The high-water mark of a process's own memory. Its ru_maxrss would also count the
// forking parent's memory, which Linux carries over through exec.
long peakOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      long kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  }
  return 0;
}

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}
}  // namespace

// The terminal answers as a caller's does: the game asks where the cursor is as it ends.
PtyRun::PtyRun(const std::vector<std::string>& argv, const std::string& folder, int quietMs,
               bool tracePeak)
    : PtyProgram(true), quietMs_(quietMs) {
  started_ = Clock::now();
  launch(argv, folder, [tracePeak] {
    // Traced only to be stopped at its exit, where its own peak memory can be read.
    if (tracePeak && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(kCannotTrace);
    }
  });
  if (tracePeak) {
    // The child stops once its program is loaded: from there the clock runs.
    int status = 0;
    if (waitpid(pid(), &status, 0) != pid() || !WIFSTOPPED(status)) {
      const bool untraced = WIFEXITED(status) && WEXITSTATUS(status) == kCannotTrace;
      throw std::runtime_error(untraced ? "the system lets no program be traced, so its peak "
                                          "memory cannot be read (run with --quick)"
                                        : "cannot start " + argv[0]);
    }
    ptrace(PTRACE_SETOPTIONS, pid(), nullptr,
           PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    started_ = Clock::now();
    ptrace(PTRACE_CONT, pid(), nullptr, nullptr);
  }
  lastKey_ = started_;
}

void PtyRun::stopped(int status) {
  const int event = status >> 16;
  if (event == PTRACE_EVENT_EXIT) {
    figures_.peakKilobytes = peakOf(pid());
  }
  // A signal goes on to the child; the stops of tracing itself do not.
  ptrace(PTRACE_CONT, pid(), nullptr, event != 0 ? 0 : WSTOPSIG(status));
}

long PtyRun::read(int waitMs) {
  reap();
  const long n = pump(waitMs);
  if (n > 0) {
    lastByte_ = Clock::now();
    figures_.bytes += n;
    bytesSinceKey_ += n;
  }
  return n;
}

PtyRun::Wait PtyRun::awaitKeyWait(const std::function<bool(const std::string&)>& ready,
                                  int timeoutMs) {
  const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const bool answered =
        bytesSinceKey_ > 0 || millisBetween(lastKey_, Clock::now()) > kSilentKeyMs;
    const bool candidate = answered && ready(cursorLine());
    const long n = read(candidate ? quietMs_ : kSliceMs);
    if (n < 0) {
      return Wait::kEnded;
    }
    if (n == 0 && candidate) {
      if (figures_.keyWaits++ == 0) {
        figures_.firstWaitMs = millisBetween(started_, lastByte_);
      }
      return Wait::kReady;
    }
    if (Clock::now() > limit) {
      return Wait::kTimedOut;
    }
  }
}

void PtyRun::send(unsigned char key) {
  lastKey_ = Clock::now();
  bytesSinceKey_ = 0;
  PtyProgram::send(std::string(1, static_cast<char>(key)));
}

bool PtyRun::finish(int timeoutMs) {
  const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool open = true;
  while (!reap() || open) {
    open = open && read(kSliceMs) >= 0;
    if (!open) {
      poll(nullptr, 0, 1);
    }
    if (Clock::now() > limit) {
      return false;
    }
  }
  figures_.cpuSeconds = seconds(usage().ru_utime) + seconds(usage().ru_stime);
  figures_.exitStatus = exitStatus();
  figures_.writeCalls = writeCalls();
  return true;
}

std::string PtyRun::screenCells() const {
  std::string cells;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(vtermScreen(), VTermPos{y, x}, &cell);
      vterm_screen_convert_color_to_rgb(vtermScreen(), &cell.fg);
      vterm_screen_convert_color_to_rgb(vtermScreen(), &cell.bg);
      // A blank shows only its background.
      const bool blank = cell.chars[0] == 0 || cell.chars[0] == ' ';
      const std::uint32_t ch = blank ? ' ' : cell.chars[0];
      const unsigned char fixed[kCellBytes] = {
          static_cast<unsigned char>(ch >> 16),
          static_cast<unsigned char>(ch >> 8),
          static_cast<unsigned char>(ch),
          blank ? std::uint8_t{0} : cell.fg.rgb.red,
          blank ? std::uint8_t{0} : cell.fg.rgb.green,
          blank ? std::uint8_t{0} : cell.fg.rgb.blue,
          static_cast<unsigned char>(blank ? 0 : cell.attrs.bold),
          cell.bg.rgb.red,
          cell.bg.rgb.green,
          cell.bg.rgb.blue};
      cells.append(reinterpret_cast<const char*>(fixed), kCellBytes);
    }
  }
  return cells;
}
