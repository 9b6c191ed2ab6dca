#include "tests/e2e/terminal.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

int millisSince(Clock::time_point t) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// However patient a wait, a test never waits longer than this for one thing, unless it
// names a longer silence itself.
constexpr int kLongestWaitMs = 60000;

std::string withoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
}  // namespace

PtyTerminal::~PtyTerminal() {
  closeInput();
}

int pcColour(int terminal) {
  constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return terminal < 0 ? terminal : kPc[terminal & 7] + (terminal & 8);
}

int seenColour(const TermCell& c) {
  return pcColour(c.fore >= 0 && c.fore < 8 && c.bold ? c.fore + 8 : c.fore);
}

void PtyTerminal::start(const std::string& folder, const std::vector<std::string>& args) {
  int input[2] = {-1, -1};
  if (inputFromPipe && pipe2(input, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  std::vector<std::string> argv{binary};
  argv.insert(argv.end(), args.begin(), args.end());
  const long limit = fileSizeLimit;
  const int as = user;
  launch(argv, folder, [input, limit, as] {
    if (input[0] >= 0) {
      dup2(input[0], 0);
    }
    if (limit >= 0) {
      rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    if (as >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(as)) != 0 ||
                    setuid(static_cast<uid_t>(as)) != 0)) {
      _exit(126);
    }
  });
  if (inputFromPipe) {
    close(input[0]);
    inputPipe_ = input[1];
  }
}

bool PtyTerminal::waitUntil(const std::function<bool()>& shown, int silenceMs) {
  const auto started = Clock::now();
  auto lastOutput = started;
  const int longest = std::max(kLongestWaitMs, silenceMs);
  while (millisSince(started) < longest) {
    if (shown()) {
      return true;
    }
    const long n = pump(50);
    if (n > 0) {
      lastOutput = Clock::now();
    } else if (n < 0 || (!reap() && millisSince(lastOutput) > silenceMs)) {
      return shown();
    }
  }
  return false;
}

bool PtyTerminal::waitFor(const std::string& text, int silenceMs) {
  // Cell by cell too, for a text that ends in blanks.
  return waitUntil(
      [&] { return screenText().find(text) != std::string::npos || find(text).first != -1; },
      silenceMs);
}

long PtyTerminal::sleeps() const {
  std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "voluntary_ctxt_switches:") {
      long count = -1;
      status >> count;
      return count;
    }
  }
  return -1;
}

// The time limit of the game's ppoll, read from its memory at `address` (as
// /proc/PID/syscall shows it); -1 when there is none or it cannot be read.
double PtyTerminal::timeLimitAt(const std::string& address) const {
  timespec limit{};
  const int mem = ::open(("/proc/" + std::to_string(pid()) + "/mem").c_str(), O_RDONLY);
  const off_t at = static_cast<off_t>(std::stoull(address, nullptr, 16));
  const bool read = mem >= 0 && ::pread(mem, &limit, sizeof limit, at) == sizeof limit;
  if (mem >= 0) {
    ::close(mem);
  }
  return read ? static_cast<double>(limit.tv_sec) + static_cast<double>(limit.tv_nsec) / 1e9 : -1;
}

// The game sleeps in a ppoll without a time limit, or with one of a second or more under
// its idle limit: its wait for a key (a shorter one only looks whether a key is there, or
// for the rest of a key's sequence). Since it slept there before the keys were sent, having
// slept again means it woke for them.
bool PtyTerminal::asleepInKeyWait() const {
  std::ifstream call("/proc/" + std::to_string(pid()) + "/syscall");
  long number = -1;
  std::string fds;
  std::string count;
  std::string timeLimit;
  return running() && call >> number >> fds >> count >> timeLimit && number == SYS_ppoll &&
         (timeLimit == "0x0" || timeLimitAt(timeLimit) >= 1) && sleeps() > sleepsAtSend_;
}

// Its output may still be on its way through the kernel when it goes to sleep.
bool PtyTerminal::atKeyWait() {
  return asleepInKeyWait() && catchUp(kLongestWaitMs);
}

int PtyTerminal::waitForPrompt(const std::vector<std::string>& prompts, int silenceMs) {
  int found = -1;
  waitUntil(
      [&] {
        if (!atKeyWait()) {
          return false;
        }
        const std::string line = withoutTrailingBlanks(cursorLine());
        for (std::size_t i = 0; i < prompts.size(); ++i) {
          if (line.ends_with(withoutTrailingBlanks(prompts[i]))) {
            found = static_cast<int>(i);
            return true;
          }
        }
        return false;
      },
      silenceMs);
  return found;
}

bool PtyTerminal::waitForPrompt(const std::string& prompt, int silenceMs) {
  return waitForPrompt(std::vector<std::string>{prompt}, silenceMs) == 0;
}

bool PtyTerminal::answer(const std::string& prompt, const std::string& keys) {
  if (!waitForPrompt(prompt)) {
    return false;
  }
  send(keys);
  return true;
}

void PtyTerminal::send(const std::string& keys) {
  if (keys.empty()) {
    return;
  }
  sleepsAtSend_ = sleeps();
  if (inputPipe_ < 0) {
    PtyProgram::send(keys);
  } else if (write(inputPipe_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("cannot send keys down the input pipe");
  }
}

void PtyTerminal::closeInput() {
  if (inputPipe_ >= 0) {
    close(inputPipe_);
    inputPipe_ = -1;
  }
}

void PtyTerminal::sendInput(const std::string& bytes) {
  if (write(inputPipe_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write to standard input");
  }
}

int PtyTerminal::waitExitLikeABoard(int timeoutMs) {
  constexpr int kReadsEveryMs = 50;
  const auto started = Clock::now();
  while (millisSince(started) < timeoutMs) {
    usleep(kReadsEveryMs * 1000);
    if (reap()) {
      return exitStatus();
    }
    while (pump(0) > 0) {
    }
  }
  return -1;
}

int PtyTerminal::waitExit(int timeoutMs) {
  const auto started = Clock::now();
  while (!reap()) {
    if (millisSince(started) > timeoutMs) {
      return -1;
    }
    pump(20);
  }
  while (pump(50) >= 0 && millisSince(started) < kLongestWaitMs) {
  }
  return exitStatus();
}
