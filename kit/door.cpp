#include "kit/door.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "kit/console.h"
#include "kit/crt.h"
#include "kit/display.h"
#include "kit/dropfile.h"
#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/random.h"
#include "kit/textfile.h"

USERREC THISUSER;
int USERNUM = 0;
bool CS = false;
bool SO = false;
bool OKANSI = false;
bool INCOM = false;
double TIMELEFT = 0;
double TIMEON = 0;
// IPORT sets both again: the game's files are always in these two folders.
std::string GFILESPATH = "text/";
std::string DATAPATH = "data/";
std::string SYSOPFFN;
std::FILE* SYSOPF = nullptr;
std::string PARAMFN;
std::string PARAMLINES;

namespace {
constexpr std::size_t kPathMax = 80;
// What this start made, oldest first.
std::vector<std::string> made;
constexpr int kParamLines = 19;

unsigned char readByte(TextFile& f, const char* what) {
  auto v = static_cast<unsigned char>(f.readInt(what) & 0xff);
  f.skipLine();
  return v;
}

bool readFlag(TextFile& f, const char* what) {
  bool v = f.readInt(what) == 1;
  f.skipLine();
  return v;
}

void readParameters(TextFile& f) {
  USERNUM = static_cast<short>(f.readInt("the user number on line 1"));
  f.skipLine();
  THISUSER.NAME = f.readField(25, "the user name on line 2");
  THISUSER.REALNAME = f.readField(14, "the full name on line 3");
  THISUSER.CALLSIGN = f.readField(8, "the call sign on line 4");
  THISUSER.AGE = readByte(f, "the age on line 5");
  std::string sex = f.readField(1, "the sex on line 6");
  THISUSER.SEX = sex.empty() ? ' ' : sex[0];
  THISUSER.GOLD = f.readReal("the gold on line 7");
  f.skipLine();
  THISUSER.LASTON = f.readField(10, "the date of the last call on line 8");
  THISUSER.LINELEN = readByte(f, "the screen width on line 9");
  THISUSER.PAGELEN = readByte(f, "the screen length on line 10");
  THISUSER.SL = readByte(f, "the security level on line 11");
  CS = readFlag(f, "the co-sysop flag on line 12");
  SO = readFlag(f, "the sysop flag on line 13");
  OKANSI = readFlag(f, "the colour flag on line 14");
  INCOM = readFlag(f, "the remote flag on line 15");
  TIMELEFT = f.readReal("the time left on line 16");
  f.skipLine();
  GFILESPATH = f.readField(kPathMax, "the text files folder on line 17");
  DATAPATH = f.readField(kPathMax, "the data files folder on line 18");
  SYSOPFFN = f.readField(STRTMAX, "the sysop log name on line 19");
}

void writeStraight(std::string_view text) {
  for (char c : text) {
    CRT->WRITE(static_cast<unsigned char>(c));
  }
}
}  // namespace

std::string LOCALPARAMLINES(const std::string& NAME, bool SYSOP) {
  // The user number, the user name and full name, no call sign, age, sex, gold or last
  // call; a screen of 80 x 25; the security level, the co-sysop, sysop, colour and remote
  // flags; the time left; no folders (always text/ and data/); the log.
  return "1\n" + NAME + "\n" + NAME + "\n\n0\n\n0\n\n80\n25\n" +
         (SYSOP ? "255\n0\n1\n" : "10\n0\n0\n") + "1\n0\n3600\n\n\nsysop.log\n";
}

// One byte a read: the keys typed after the last line are not the parameter file's.
std::string READPARAMLINES() {
  CHECKHANGUP();
  std::string text;
  int lines = 0;
  while (lines < kParamLines && !HANGUP) {
    char c = 0;
    const ssize_t n = ::read(0, &c, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) {
      break;
    }
    if (n == 1) {
      text += c;
      lines += c == '\n' ? 1 : 0;
    }
  }
  return text;
}

bool DIREXIST(const std::string& ST_DIR) {
  struct stat st {};
  return ::stat(ST_DIR.substr(0, 255).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void IPORT() {
  made.clear();
  UPDATETHESCREEN();
  CHECKHANGUP();
  TextFile f;
  if (PARAMFN.empty()) {
    f.openText(PARAMLINES, "standard input");
  } else if (!f.open(PARAMFN)) {
    writeStraight("Parameter file not found.\r\n");
    UPDATETHESCREEN();
    RETURN();
  }
  if (ISDROPFILE(PARAMFN)) {
    READDROPFILE(f);
  } else {
    readParameters(f);
  }
  // A host that leaves the width 0 or unset would leave no room on a line.
  if (THISUSER.LINELEN < 3) {
    THISUSER.LINELEN = 80;
  }
  for (const char* folder : {"data", "text"}) {
    if (!DIREXIST(folder) && MAKEFOLDER(folder)) {
      STARTMADE(folder);
    }
  }
  GFILESPATH = "text/";
  DATAPATH = "data/";
  SYSOPFFN = ("text/" + SYSOPFFN).substr(0, kPathMax);
  bool madeLog = false;
  if (!OPENLOG(&madeLog)) {
    FATAL(SYSOPFFN, 0, "the sysop log can neither be appended to nor created");
  }
  if (madeLog) {
    STARTMADE(SYSOPFFN);
  }
  TIMEON = TIMER();
}

bool OPENLOG(bool* MADE) {
  struct stat log {};
  const bool fresh = ::lstat(SYSOPFFN.c_str(), &log) != 0;
  SYSOPF = std::fopen(SYSOPFFN.c_str(), "a");
  if (SYSOPF == nullptr) {
    SYSOPF = std::fopen(SYSOPFFN.c_str(), "w");
  }
  if (SYSOPF == nullptr) {
    return false;
  }
  // A log that a sysop's own run begins must take the board's visits' lines too.
  if (fresh) {
    OWNLIKE(::fileno(SYSOPF), FOLDEROF(SYSOPFFN));
  }
  if (MADE != nullptr) {
    *MADE = fresh;
  }
  return true;
}

void SL1(std::string_view I) {
  std::string line(I);
  line += '\n';
  if (SYSOPF == nullptr || std::fputs(line.c_str(), SYSOPF) < 0 || std::fflush(SYSOPF) != 0) {
    FATAL(SYSOPFFN, 0, "the sysop log cannot be written");
  }
}

void SYSOPLOG(std::string_view I) {
  SL1("   " + std::string(CUTSTRT(I)));
}

void CLOSELOG() {
  if (SYSOPF != nullptr) {
    std::fclose(SYSOPF);
    SYSOPF = nullptr;
  }
}

void STARTMADE(const std::string& PATH) {
  made.push_back(PATH);
}

void UNDOSTART() {
  for (auto path = made.rbegin(); path != made.rend(); ++path) {
    if (::unlink(path->c_str()) != 0 && errno == EISDIR) {
      ::rmdir(path->c_str());
    }
  }
  made.clear();
}

void RESETKIT() {
  HANGUP = 0;
  IDLESECONDS = 0;
  ADDTOFORE = 0;
  THISUSER = USERREC{};
  USERNUM = 0;
  CS = SO = OKANSI = INCOM = false;
  TIMELEFT = TIMEON = 0;
  GFILESPATH = "text/";
  DATAPATH = "data/";
  SYSOPFFN.clear();
  CLOSELOG();
  PARAMFN.clear();
  PARAMLINES.clear();
  made.clear();
  RESETRANDOM();
}
