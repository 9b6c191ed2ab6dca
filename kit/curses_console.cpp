// The only file that includes curses: its macros must not meet the game's names.
#include "kit/curses_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/clock.h"
#include "kit/cp437.h"
#include "kit/crt.h"
#include "kit/ending.h"

namespace {
constexpr int kIn = 0;
constexpr int kOut = 1;
constexpr int kEscWaitMs = 60;
constexpr double kPollEverySeconds = 0.004;
// Text drawn while the program does not wait for a key still reaches the terminal this often:
// a caller on a slow line sees a long listing flow, and can stop it.
constexpr double kShowEverySeconds = 0.05;

// PC colour number to curses colour.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class Palette { kNone, kEight, kSixteen };
Palette palette = Palette::kNone;

termios savedTerminal;
bool haveSavedTerminal = false;

void restoreTerminalModes() {
  if (haveSavedTerminal) {
    tcsetattr(kOut, TCSANOW, &savedTerminal);
  }
}

// A signal that ends the program: give the terminal back, then end as the signal would.
void emergencyRestore(int signum) {
  restoreTerminalModes();
  static const char reset[] = "\033[0m\033[?25h\r\n";
  ssize_t ignored = write(1, reset, sizeof reset - 1);
  (void)ignored;
  signal(signum, SIG_DFL);
  raise(signum);
}

void installEmergencyRestore() {
  struct sigaction action {};
  action.sa_handler = emergencyRestore;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signum : {SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGABRT, SIGXCPU}) {
    sigaction(signum, &action, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
  // A door has no shell to stop to; ignored, it also spares curses two calls a screen update.
  signal(SIGTSTP, SIG_IGN);
  // A write past the file-size limit then fails, and the save that made it with it.
  signal(SIGXFSZ, SIG_IGN);
}

// A crash gives the terminal back too, and still ends as the crash it is. Its handler runs
// on a stack of its own, since the program's may be what overflowed.
void installCrashRestore() {
  static char crashStack[64 * 1024];
  stack_t alternate{};
  alternate.ss_sp = crashStack;
  alternate.ss_size = sizeof crashStack;
  sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_handler = emergencyRestore;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int signum : {SIGSEGV, SIGBUS, SIGFPE}) {
    sigaction(signum, &action, nullptr);
  }
}

// Curses draws into a pipe, and what it drew goes to the terminal in one write per screen
// update: on a board every write becomes a packet of its own, and curses left to itself
// writes a line at a time. A pipe, unlike a file, knows no limit the board may set on the
// size of files; it need only hold one update, and is read empty after each.
constexpr int kScreenPipeBytes = 1 << 20;
int screenPipe = -1;
std::string screenBytes;

std::FILE* openScreenPipe() {
  int ends[2];
  std::FILE* file = pipe2(ends, O_CLOEXEC) == 0 ? fdopen(ends[1], "w") : nullptr;
  if (file == nullptr) {
    throw FatalError(std::string("the screen cannot be drawn: ") + std::strerror(errno));
  }
  setvbuf(file, nullptr, _IONBF, 0);
  // Where the system allows less, the usual 64 KiB still hold a full screen several times.
  fcntl(ends[1], F_SETPIPE_SZ, kScreenPipeBytes);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  screenPipe = ends[0];
  return file;
}

// Writes it all, as far as the line lets it; a line that fails is a caller gone. Once the
// caller is gone nothing more is sent: a board that no longer reads must not hold the game.
void sendAll(const char* bytes, std::size_t length) {
  while (length > 0 && !HANGUP) {
    const ssize_t n = write(kOut, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{kOut, POLLOUT, 0};
      poll(&out, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      HANGUP = 1;
    }
  }
}

// Sends what curses has drawn since the last time.
void sendScreen() {
  static char chunk[65536];
  screenBytes.clear();
  ssize_t n = 0;
  while ((n = read(screenPipe, chunk, sizeof chunk)) > 0) {
    screenBytes.append(chunk, static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) < sizeof chunk) {
      break;
    }
  }
  sendAll(screenBytes.data(), screenBytes.size());
}

volatile std::sig_atomic_t resized = 0;

void noteResize(int) {
  resized = 1;
}

int sizeFromEnvironment(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  const int n = value != nullptr ? std::atoi(value) : 0;
  return n > 0 ? n : otherwise;
}

// Curses cannot ask the size of a terminal it does not write to: the game asks it. LINES and
// COLUMNS, where the board sets them, still win over it, as they do with curses.
void fitScreen() {
  resized = 0;
  winsize size{};
  const bool known = ioctl(kOut, TIOCGWINSZ, &size) == 0;
  const int height = sizeFromEnvironment("LINES", known ? size.ws_row : 0);
  const int width = sizeFromEnvironment("COLUMNS", known ? size.ws_col : 0);
  if (height > 0 && width > 0 && (height != LINES || width != COLS)) {
    resizeterm(height, width);
  }
}

// A new size is taken at the next screen update; curses would only ask its memory file.
void watchResize() {
  struct sigaction action {};
  action.sa_handler = noteResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

// The game's own terminal description: a plain ANSI terminal as board callers have, with
// cursor moves, erasing and colours, and no sequence beyond those.
constexpr const char* kPlainAnsi = "stormhallow-ansi";

// Where the description is compiled: beside the program in its build folder, in the
// shared folder of an installation found from the program's own place, and that of the
// installation it was built for.
std::vector<std::filesystem::path> descriptionFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    folders.push_back(program.parent_path() / "terminfo");
    folders.push_back(program.parent_path() / STORMHALLOW_TERMINFO_FROM_PROGRAM);
  }
  folders.emplace_back(STORMHALLOW_TERMINFO_INSTALLED);
  return folders;
}

// A description is looked up with setupterm first, which gives its memory back: a newterm
// that fails keeps some of curses' memory for good.
bool knownTerminal(const char* name) {
  int error = 0;
  if (setupterm(name, kOut, &error) != OK) {
    return false;
  }
  del_curterm(cur_term);
  return true;
}

// Boards set TERM to anything, or nothing. "ansi" on a board means its callers' terminals,
// which know far fewer sequences than the system's description of that name: it, "dumb",
// and a name the system has no description for get the game's own.
bool startCurses(std::FILE* screen) {
  const char* name = std::getenv("TERM");
  if (name != nullptr && *name != '\0' && std::strcmp(name, "dumb") != 0 &&
      std::strcmp(name, "ansi") != 0 && knownTerminal(name)) {
    return newterm(name, screen, stdin) != nullptr;
  }
  for (const std::filesystem::path& folder : descriptionFolders()) {
    setenv("TERMINFO", folder.c_str(), 1);
    if (knownTerminal(kPlainAnsi)) {
      return newterm(kPlainAnsi, screen, stdin) != nullptr;
    }
  }
  return false;
}

bool utf8Locale() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Without the sysop's choice: UTF-8 in a UTF-8 locale, the PC bytes as they are otherwise.
Charset localeCharset() {
  std::setlocale(LC_CTYPE, "");
  return utf8Locale() ? Charset::kUtf8 : Charset::kCp437;
}

// Curses encodes what it sends by the locale's character type, and only that is taken
// from the locale: its number formats would change how the data files read. UTF-8 sends
// UTF-8; the C locale, with every byte above 127 taken as printable, sends bytes raw.
void useCharset(Charset set) {
  if (set != Charset::kUtf8) {
    std::setlocale(LC_CTYPE, "C");
    return;
  }
  if (std::setlocale(LC_CTYPE, "") != nullptr && utf8Locale()) {
    return;
  }
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    throw FatalError("the character set utf8 needs a UTF-8 locale, and C.UTF-8 is not installed");
  }
}

// Curses sets no modes on a terminal it does not write to: the game sets them all on the
// terminal, and gives the ones it found back at the end. Boards leave their terminals in any
// modes (stripping the eighth bit, turning carriage returns into line feeds, flow control on
// Ctrl-S): every key must arrive as typed, each byte as soon as it comes, and every byte
// sent must go out as it is.
void setTerminalModes() {
  if (!haveSavedTerminal) {
    return;
  }
  termios modes = savedTerminal;
  modes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | PARMRK | IXON |
                                          IXOFF | IXANY);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(kOut, TCSANOW, &modes);
}

// The caller keeps the last screen when the door returns to the board: a description that
// switches to an alternate screen has queued the switch when newterm returns. endwin
// switches back at once, and the switch is taken out of the description. Until it first
// comes back from endwin, curses also sends its output on after every cursor move.
void keepLastScreen() {
  endwin();
  for (const char* name : {"smcup", "rmcup"}) {
    char* sequence = tigetstr(name);
    if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) {
      *sequence = '\0';
    }
  }
}

// Most 8-colour descriptions (ansi, linux, xterm) offer 63 pairs besides pair 0, one short
// of the 64 combinations: light grey on light grey, unreadable anyway, takes black on grey.
int pairOf(int fore, int back) {
  if (palette == Palette::kSixteen) {
    return back * 16 + fore + 1;
  }
  int pair = back * 8 + (fore & 7) + 1;
  return pair < COLOR_PAIRS ? pair : back * 8 + 1;
}

// A pair is set up the first time something is drawn in it: setting up all 128 cost
// more at start-up than a visit's drawing in the handful it uses.
bool pairReady[16 * 8 + 1] = {};

void setUpPair(int pair) {
  const int perBack = palette == Palette::kSixteen ? 16 : 8;
  const int fore = (pair - 1) % perBack;
  const int back = (pair - 1) / perBack;
  const short colour = static_cast<short>(kCursesColour[fore & 7] + (fore & 8));
  init_pair(static_cast<short>(pair), colour, kCursesColour[back]);
  pairReady[pair] = true;
}

void setUpPalette() {
  if (!has_colors() || start_color() != OK) {
    return;
  }
  // Otherwise curses repaints the bottom line in its own colours at the end, wiping
  // whatever the caller was last shown there.
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    palette = Palette::kSixteen;
  } else if (COLOR_PAIRS >= 64) {
    palette = Palette::kEight;
  }
}

attr_t attributesOf(int fore, int back) {
  attr_t bright = (fore >= 8 && palette != Palette::kSixteen) ? A_BOLD : A_NORMAL;
  if (palette == Palette::kNone) {
    return bright | (back != 0 ? A_REVERSE : A_NORMAL);
  }
  const int pair = pairOf(fore, back);
  if (!pairReady[pair]) {
    setUpPair(pair);
  }
  return bright | static_cast<attr_t>(COLOR_PAIR(pair));
}

// True once `seen` ends with a report of the cursor's place, ESC [ row ; column R.
bool endsWithPlaceReport(const std::string& seen) {
  if (seen.empty() || seen.back() != 'R') {
    return false;
  }
  std::size_t i = seen.size() - 1;
  while (i > 0 && (std::isdigit(static_cast<unsigned char>(seen[i - 1])) || seen[i - 1] == ';')) {
    --i;
  }
  return i >= 2 && seen[i - 1] == '[' && seen[i - 2] == '\033';
}

// Reads the terminal until it reports the cursor's place, the deadline passes, the line
// hangs up or the terminal is gone.
void awaitPlaceReport(double deadline) {
  std::string seen;
  double left = deadline - CLOCK->secondsRunning();
  while (!HANGUP && left > 0 && !endsWithPlaceReport(seen)) {
    pollfd in{kIn, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(left * 1000) + 1) > 0) {
      char buf[64];
      const ssize_t n = read(kIn, buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        return;
      }
      seen.append(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    left = deadline - CLOCK->secondsRunning();
  }
}
}  // namespace

CursesConsole::CursesConsole(std::optional<Charset> charset)
    : charset_(charset.value_or(localeCharset())) {
  useCharset(charset_);
  haveSavedTerminal = tcgetattr(kOut, &savedTerminal) == 0;
  installEmergencyRestore();
  installCrashRestore();
  // A hang-up before start-up is done must not kill the game with the terminal raw.
  CHECKHANGUP();
  watchResize();
  if (!startCurses(openScreenPipe())) {
    throw FatalError(
        std::string("the terminal cannot be used (no description of it, nor the game's own ") +
        kPlainAnsi + ", was found)");
  }
  fitScreen();
  keepLastScreen();
  nonl();
  setTerminalModes();
  typeahead(-1);
  scrollok(stdscr, TRUE);
  if (charset_ != Charset::kUtf8) {
    use_legacy_coding(2);
  }
  setUpPalette();
  applyColours();
  shownAt_ = CLOCK->secondsRunning();
}

CursesConsole::~CursesConsole() {
  DONE();
}

void CursesConsole::applyColours() {
  wattrset(stdscr, attributesOf(fore_, back_));
}

void CursesConsole::update() {
  if (done_) {
    return;
  }
  if (resized) {
    fitScreen();
  }
  wrefresh(stdscr);
  sendScreen();
  shownAt_ = CLOCK->secondsRunning();
}

void CursesConsole::WRITE(unsigned char ch) {
  int y = 0;
  int x = 0;
  getyx(stdscr, y, x);
  switch (ch) {
    case 0:
      return;
    case 8:
      wmove(stdscr, y, x > 0 ? x - 1 : 0);
      break;
    case 10:
      if (y >= getmaxy(stdscr) - 1) {
        scroll(stdscr);
        wmove(stdscr, y, 0);
      } else {
        wmove(stdscr, y + 1, 0);
      }
      break;
    case 13:
      wmove(stdscr, y, 0);
      break;
    default: {
      const char32_t shown = SHOWNAS(ch, charset_);
      // Most text is plain ASCII: it goes the short way.
      if (shown < 128) {
        waddch(stdscr, static_cast<chtype>(shown));
        break;
      }
      wchar_t glyph[2] = {static_cast<wchar_t>(shown), L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, attributesOf(fore_, back_), 0, nullptr);
      wadd_wch(stdscr, &cell);
      break;
    }
  }
  if (immediate_) {
    update();
  }
}

void CursesConsole::TEXTCOLOR(int c) {
  fore_ = c & 15;
  applyColours();
}

void CursesConsole::TEXTBACKGROUND(int b) {
  back_ = ((b % 8) + 8) % 8;
  applyColours();
}

void CursesConsole::NORMVIDEO() {
  fore_ = 7;
  back_ = 0;
  applyColours();
}

int CursesConsole::WHEREX() {
  return getcurx(stdscr) + 1;
}

void CursesConsole::CLRSCR() {
  wbkgdset(stdscr, static_cast<chtype>(' ') | attributesOf(7, back_));
  werase(stdscr);
  wmove(stdscr, 0, 0);
  if (immediate_) {
    update();
  }
}

void CursesConsole::gone() {
  HANGUP = 1;
  bytes_.clear();
}

// Reads what the terminal has sent, waiting at most waitMs (-1: for ever) for it.
// False when nothing came; a terminal that is gone counts as a hang-up.
bool CursesConsole::readInput(int waitMs) {
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  sigaddset(&block, SIGHUP);
  sigaddset(&block, SIGTERM);
  sigprocmask(SIG_BLOCK, &block, &old);
  if (HANGUP) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return false;
  }
  pollfd in{kIn, POLLIN, 0};
  timespec limit{waitMs / 1000, (waitMs % 1000) * 1000000L};
  int ready = ppoll(&in, 1, waitMs < 0 ? nullptr : &limit, &old);
  int error = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (waitMs != 0) {
    // Time spent waiting is no time spent drawing.
    shownAt_ = CLOCK->secondsRunning();
  }
  if (ready < 0) {
    if (error != EINTR) {
      gone();
    }
    return false;
  }
  if (ready == 0) {
    return false;
  }
  if ((in.revents & POLLIN) == 0) {
    gone();
    return false;
  }
  char buf[256];
  ssize_t n = read(kIn, buf, sizeof buf);
  if (n > 0) {
    bytes_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    gone();
  }
  return false;
}

// Turns the bytes read into keys; the rest of an escape sequence cut short may be on its
// way, so it is waited for a moment.
void CursesConsole::decode() {
  decoder_.decode(bytes_, keys_, false);
  while (!bytes_.empty()) {
    decoder_.decode(bytes_, keys_, !readInput(kEscWaitMs));
  }
}

unsigned char CursesConsole::READKEY() {
  update();
  while (keys_.empty() && !HANGUP) {
    if (readInput(-1)) {
      decode();
    }
  }
  // Keys typed before the hang-up count for nothing: the caller is gone.
  if (HANGUP) {
    return 255;
  }
  unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

bool CursesConsole::NKEYPRESSED(int ms) {
  if (!keys_.empty()) {
    return true;
  }
  // Text display asks before every character: look at the line a few times a
  // millisecond at most, not once per character. A caller waited for sees everything.
  double now = CLOCK->secondsRunning();
  if (ms > 0 || now - shownAt_ >= kShowEverySeconds) {
    update();
  }
  if (ms == 0 && now - lastPoll_ < kPollEverySeconds) {
    return false;
  }
  lastPoll_ = now;
  if (readInput(ms)) {
    decode();
  }
  return !keys_.empty();
}

void CursesConsole::NDONOW(bool now) {
  immediate_ = now;
  if (now) {
    update();
  }
}

void CursesConsole::SOUND(int hz) {
  (void)hz;
  beep();
}

void CursesConsole::DONE() {
  if (done_) {
    return;
  }
  wrefresh(stdscr);
  endwin();
  sendScreen();
  restoreTerminalModes();
  done_ = true;
}

// A pseudo-terminal tells nothing of what its other side has read, but a terminal answers
// a question about the cursor only after it has taken in all that came before it.
void DRAINOUTPUT() {
  constexpr double kLongestWait = 3.0;
  termios before{};
  if (HANGUP || !isatty(kOut) || tcgetattr(kIn, &before) != 0) {
    return;
  }
  // The answer is read as it comes, and not shown.
  termios quiet = before;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  tcsetattr(kIn, TCSANOW, &quiet);
  static const char ask[] = "\033[6n";
  if (write(kOut, ask, sizeof ask - 1) == static_cast<ssize_t>(sizeof ask - 1)) {
    awaitPlaceReport(CLOCK->secondsRunning() + kLongestWait);
  }
  tcsetattr(kIn, TCSANOW, &before);
}
