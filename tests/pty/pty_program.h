#pragma once
// A program run in a pseudo-terminal of 80 x 25 and read through libvterm, as a caller's
// terminal shows it: its screen of cells, the bytes it wrote, keys and signals sent to it,
// and how it ended. The end-to-end tests and the visit benchmark drive the game with it.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

struct TermCell {
  std::string ch;  // UTF-8
  int fore = -1;   // palette index 0 to 15, -1 for the terminal's default
  int back = -1;
  bool bold = false;
};

// Runs argv in place of this process (the program looked up in PATH unless it names a
// path); exit status 127 when it cannot be started.
[[noreturn]] void execArgv(const std::vector<std::string>& argv);

class PtyProgram {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // `answers`: the terminal answers what the program asks of it, as a caller's would;
  // otherwise the program gets no bytes but the keys sent.
  explicit PtyProgram(bool answers);
  virtual ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Environment of the program, pinned; a value of nullptr unsets the variable.
  std::map<std::string, const char*> env{
      {"TERM", "xterm-256color"}, {"TZ", "UTC"},       {"LINES", "25"},
      {"COLUMNS", "80"},          {"LANG", "C.UTF-8"}, {"LC_ALL", nullptr}};

  // Changes the modes the terminal has when the program starts, as a board leaves them.
  std::function<void(termios&)> boardModes;

  // Starts argv (the program is looked up in PATH unless it names a path) in `folder`;
  // `prepare` runs in the child just before the program is started.
  void launch(const std::vector<std::string>& argv, const std::string& folder,
              const std::function<void()>& prepare = {});
  // Reads what the program wrote, waiting at most waitMs for something: the bytes read,
  // 0 when nothing came, -1 once it has ended and everything it wrote has been read.
  long pump(int waitMs);
  // Reads everything the program has written so far, however long the kernel takes to
  // pass it on; false if it does not come within waitMs or the program has ended.
  bool catchUp(int waitMs);
  // Whether the program has ended, without waiting for it.
  bool reap();
  void send(std::string_view bytes);
  void signal(int signum);
  bool running() const { return pid_ > 0; }
  // Its exit status, or 128 + the signal that ended it; -1 while it runs.
  int exitStatus() const { return status_; }
  // Processor time it used, once it has ended.
  const rusage& usage() const { return usage_; }
  // The write system calls it has made so far, to any file (the kernel's count).
  long long writeCalls() const;

  std::string row(int y) const;  // trailing blanks removed
  std::string screenText() const;
  TermCell cell(int x, int y) const;
  // The first cell of the first place `text` shows on the screen; {-1, -1} if nowhere.
  std::pair<int, int> find(const std::string& text) const;
  // The line of the cursor up to the cursor.
  std::string cursorLine() const;
  // Everything the program wrote to the terminal.
  const std::string& transcript() const { return transcript_; }
  // The terminal's modes are as they were before the program started (or as it left them).
  bool modesAsBefore() const;

 protected:
  // A traced program stopped: what it is to do next is the tracer's.
  virtual void stopped(int status);
  pid_t pid() const { return pid_; }
  VTermScreen* vtermScreen() const { return screen_; }

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  // Kept open while the program runs, so its modes can be read; closed at its end, so
  // that the end of its output shows.
  int slave_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  // Marks catchUp wrote behind the program's output, and those read back.
  long marksWritten_ = 0;
  long marksRead_ = 0;
  // Bytes read that may be the start of a mark.
  std::string held_;
  rusage usage_{};
  long long writeCallsAtEnd_ = 0;
  termios before_{};
  termios after_{};
  std::string transcript_;
};
