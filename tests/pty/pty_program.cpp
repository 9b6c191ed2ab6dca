#include "tests/pty/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {
// Written into the terminal behind the program's output by catchUp, and taken out again
// when it is read: an application string that no program here writes.
constexpr std::string_view kMark = "\x1b_caught up\x1b\\";

// How many bytes at the end of `text` may be the start of a mark.
std::size_t markStartAtEnd(const std::string& text) {
  for (std::size_t n = std::min(text.size(), kMark.size() - 1); n > 0; --n) {
    if (text.compare(text.size() - n, n, kMark.substr(0, n)) == 0) {
      return n;
    }
  }
  return 0;
}

void answer(const char* bytes, std::size_t length, void* user) {
  const int fd = *static_cast<int*>(user);
  ssize_t ignored = write(fd, bytes, length);
  (void)ignored;
}

void stayQuiet(const char*, std::size_t, void*) {}

std::string utf8(std::uint32_t c) {
  char bytes[4];
  std::size_t n = 0;
  if (c < 0x80) {
    bytes[n++] = static_cast<char>(c);
  } else if (c < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
    bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
    bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
  }
  return std::string(bytes, n);
}

int paletteIndex(const VTermColor& c, bool background) {
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// The characters of a UTF-8 text, one string each.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

[[noreturn]] void startChild(const std::vector<std::string>& argv, const std::string& folder,
                             const std::map<std::string, const char*>& env,
                             const std::function<void()>& prepare) {
  if (chdir(folder.c_str()) != 0) {
    _exit(126);
  }
  for (const auto& [name, value] : env) {
    if (value == nullptr) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value, 1);
    }
  }
  if (prepare) {
    prepare();
  }
  execArgv(argv);
}
}  // namespace

void execArgv(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

PtyProgram::PtyProgram(bool answers) {
  vt_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  if (answers) {
    vterm_output_set_callback(vt_, answer, &master_);
  } else {
    vterm_output_set_callback(vt_, stayQuiet, nullptr);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  vterm_free(vt_);
}

void PtyProgram::launch(const std::vector<std::string>& argv, const std::string& folder,
                        const std::function<void()>& prepare) {
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty");
  }
  // Other programs started later must not hold this terminal open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (boardModes) {
    termios modes{};
    tcgetattr(slave_, &modes);
    boardModes(modes);
    tcsetattr(slave_, TCSANOW, &modes);
  }
  tcgetattr(slave_, &before_);
  pid_ = fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork");
  }
  if (pid_ == 0) {
    close(master_);
    if (login_tty(slave_) != 0) {
      _exit(126);
    }
    startChild(argv, folder, env, prepare);
  }
}

long PtyProgram::pump(int waitMs) {
  pollfd in{master_, POLLIN, 0};
  if (poll(&in, 1, waitMs) <= 0) {
    return 0;
  }
  char buffer[8192];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
    return 0;
  }
  if (n > 0) {
    held_.append(buffer, static_cast<std::size_t>(n));
  }
  for (std::size_t at = held_.find(kMark); at != std::string::npos; at = held_.find(kMark)) {
    held_.erase(at, kMark.size());
    ++marksRead_;
  }
  const std::size_t kept = n > 0 ? markStartAtEnd(held_) : 0;
  const std::string shown = held_.substr(0, held_.size() - kept);
  held_.erase(0, shown.size());
  transcript_ += shown;
  vterm_input_write(vt_, shown.data(), shown.size());
  return n > 0 ? n : -1;
}

bool PtyProgram::catchUp(int waitMs) {
  if (slave_ < 0) {
    return false;
  }
  // A descriptor of its own: the program's may not be made to wait, and this one must not.
  const int writer = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const auto started = std::chrono::steady_clock::now();
  const auto waited = [&] {
    return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(waitMs);
  };
  std::size_t written = 0;
  while (writer >= 0 && written < kMark.size() && !waited()) {
    const ssize_t n = write(writer, kMark.data() + written, kMark.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (pump(10) < 0) {
      break;
    }
  }
  if (writer >= 0) {
    close(writer);
  }
  if (written < kMark.size()) {
    return false;
  }
  ++marksWritten_;
  while (marksRead_ < marksWritten_ && !waited()) {
    if (pump(50) < 0) {
      return false;
    }
  }
  return marksRead_ >= marksWritten_;
}

bool PtyProgram::reap() {
  if (pid_ <= 0) {
    return true;
  }
  // A look first that leaves the program as it is: once it is reaped, its counts are gone.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid != pid_) {
    return false;
  }
  if (info.si_code == CLD_EXITED || info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) {
    writeCallsAtEnd_ = writeCalls();
  }
  int status = 0;
  if (wait4(pid_, &status, 0, &usage_) != pid_) {
    return false;
  }
  if (WIFSTOPPED(status)) {
    stopped(status);
    return false;
  }
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid_ = -1;
  tcgetattr(slave_, &after_);
  close(slave_);
  slave_ = -1;
  return true;
}

long long PtyProgram::writeCalls() const {
  if (pid_ <= 0) {
    return writeCallsAtEnd_;
  }
  std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
  std::string field;
  while (io >> field) {
    if (field == "syscw:") {
      long long calls = 0;
      io >> calls;
      return calls;
    }
  }
  return 0;
}

void PtyProgram::stopped(int status) {
  (void)status;
}

void PtyProgram::send(std::string_view bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot send keys to the terminal");
  }
}

void PtyProgram::signal(int signum) {
  if (pid_ > 0) {
    kill(pid_, signum);
  }
}

TermCell PtyProgram::cell(int x, int y) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
  std::u32string chars;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
    chars.push_back(c.chars[i]);
  }
  if (chars.empty()) {
    chars.push_back(U' ');
  }
  TermCell out;
  for (char32_t ch : chars) {
    out.ch.append(utf8(ch));
  }
  out.fore = paletteIndex(c.fg, false);
  out.back = paletteIndex(c.bg, true);
  out.bold = c.attrs.bold != 0;
  return out;
}

std::string PtyProgram::row(int y) const {
  std::string text;
  for (int x = 0; x < kColumns; ++x) {
    text += cell(x, y).ch;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string PtyProgram::screenText() const {
  std::string text;
  for (int y = 0; y < kRows; ++y) {
    text += row(y) + '\n';
  }
  return text;
}

std::pair<int, int> PtyProgram::find(const std::string& text) const {
  const std::vector<std::string> wanted = characters(text);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x + static_cast<int>(wanted.size()) <= kColumns; ++x) {
      bool match = true;
      for (std::size_t i = 0; match && i < wanted.size(); ++i) {
        match = cell(x + static_cast<int>(i), y).ch == wanted[i];
      }
      if (match) {
        return {x, y};
      }
    }
  }
  return {-1, -1};
}

std::string PtyProgram::cursorLine() const {
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
  std::string line;
  for (int x = 0; x < cursor.col && x < kColumns; ++x) {
    line += cell(x, cursor.row).ch;
  }
  return line;
}

bool PtyProgram::modesAsBefore() const {
  termios now = after_;
  if (slave_ >= 0) {
    tcgetattr(slave_, &now);
  }
  return sameModes(now, before_);
}
