#include "flow/check.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "combat/areas.h"
#include "kit/cp437.h"
#include "kit/crt.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/textfile.h"
#include "kit/version.h"
#include "league/config.h"
#include "league/state.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/records.h"
#include "store/saves.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
class Checker {
 public:
  explicit Checker(std::ostream& out) : out_(out) {}

  void error(const std::string& problem) {
    out_ << "error: " << problem << "\n";
    ++errors_;
  }
  void warning(const std::string& problem) {
    out_ << "warning: " << problem << "\n";
    ++warnings_;
  }

  // Runs one of the game's readers; its fatal error is this file's error.
  bool readWith(const std::function<void()>& reader) {
    try {
      reader();
      return true;
    } catch (const FatalError& e) {
      error(e.what());
      return false;
    }
  }

  int verdict(const std::string& folder) {
    out_ << folder << ": " << (errors_ == 0 ? "playable" : "not playable") << " ("
         << counted(errors_, "error") << ", " << counted(warnings_, "warning") << ")\n";
    return errors_ == 0 ? 0 : 1;
  }

 private:
  static std::string counted(int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  }

  std::ostream& out_;
  int errors_ = 0;
  int warnings_ = 0;
};

std::string at(const std::string& path, int line) {
  return path + ", line " + std::to_string(line) + ": ";
}

std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  TextFile f;
  if (f.open(path)) {
    while (!f.eof()) {
      lines.push_back(f.readLine(std::string::npos));
    }
  }
  return lines;
}

bool blank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// The line of the first text left after a reader is done with the file; 0 if none.
int textLeftIn(TextFile& f) {
  while (!f.eof()) {
    const int line = f.line();
    if (!blank(f.readLine(std::string::npos))) {
      return line;
    }
  }
  return 0;
}

// The readers cut a text line silently; a text read at its full length may have been
// longer in the file, so every line that starts with it and goes on is reported.
void reportCuts(Checker& check, const std::string& path, const std::vector<std::string>& texts,
                std::size_t max, const std::string& what) {
  const std::vector<std::string> lines = linesOf(path);
  std::set<std::size_t> reported;
  for (const std::string& text : texts) {
    if (text.size() != max) {
      continue;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].size() > max && lines[i].compare(0, max, text) == 0 &&
          reported.insert(i).second) {
        check.warning(at(path, static_cast<int>(i + 1)) + what + " is cut at " +
                      std::to_string(max) + " characters to \"" + text + "\"");
      }
    }
  }
}

// Entries 1 to count of a table.
template <std::size_t S>
std::vector<std::string> listed(const std::array<std::string, S>& table, int count) {
  return {table.begin() + 1, table.begin() + 1 + count};
}

void checkRoster(Checker& check) {
  const std::string path = DATAPATH + "characte.hlw";
  TextFile f;
  if (!check.readWith([&] {
        f.openOrDie(path);
        NUMBER_OF_PLAYERS = READHEROES(f, PLAYER);
      })) {
    return;
  }
  if (const int line = textLeftIn(f)) {
    check.error(at(path, line) + "expected the end of the file after the heroes line 1 counts (" +
                std::to_string(NUMBER_OF_PLAYERS) + "): the rest would be lost at the next save");
  }
  std::vector<std::string> names;
  std::vector<std::string> cries;
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    names.insert(names.end(), {PLAYER[i].NAME, PLAYER[i].PSEUDO});
    if (PLAYER[i].STATUS == 1) {
      names.push_back(PLAYER[i].KILLER);
    }
    cries.push_back(PLAYER[i].GASPD);
  }
  reportCuts(check, path, names, NAMEMAX, "a name");
  reportCuts(check, path, cries, CRYMAX, "a battle cry");
}

void checkTables(Checker& check) {
  if (check.readWith(READWEAPONS)) {
    reportCuts(check, DATAPATH + "weapons.hlw", listed(WNAME, MAXITEMS), NAMEMAX, "a name");
  }
  if (check.readWith(READARMOUR)) {
    reportCuts(check, DATAPATH + "armor.hlw", listed(SNAME, MAXITEMS), NAMEMAX, "a name");
  }
  check.readWith(READPRICES);
  check.readWith(READLEVELS);
}

bool isDate(const std::string& text) {
  auto two = [&](std::size_t at, int low, int high) {
    if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') {
      return false;
    }
    const int n = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return n >= low && n <= high;
  };
  return text.size() == 8 && text[2] == '/' && text[5] == '/' && two(0, 1, 12) && two(3, 1, 31) &&
         two(6, 0, 99);
}

void checkDay(Checker& check) {
  std::string day;
  if (check.readWith([&] { day = READDAY(); }) && !day.empty() && !isDate(day)) {
    check.warning(at(DATAPATH + "date.hlw", 1) +
                  "expected the last game day as MM/DD/YY, found \"" + day +
                  "\": the next visit takes it for an old day");
  }
}

void checkRecords(Checker& check) {
  const std::string path = DATAPATH + "record.hlw";
  if (!check.readWith(READLA)) {
    return;
  }
  std::vector<std::string> lines = linesOf(path);
  while (lines.size() > 1 && blank(lines.back())) {
    lines.pop_back();
  }
  const std::size_t held = lines.size() - 1;
  if (held > static_cast<std::size_t>(NUMBER)) {
    check.warning(
        at(path, NUMBER + 2) + "expected the end of the file after the fight records read (" +
        std::to_string(NUMBER) + "; line 1 counts them, 30 at most): the rest are not shown");
  }
  reportCuts(check, path, listed(RESULT, NUMBER), RECORDMAX, "a fight record");
}

void checkMonsters(Checker& check) {
  for (int area = 1; area <= 5; ++area) {
    const std::string path = DATAPATH + "junkm" + std::to_string(area) + ".hlw";
    TextFile f;
    std::vector<std::string> names;
    if (!check.readWith([&] {
          f.openOrDie(path);
          const int count = READMONSTERCOUNT(f);
          for (int k = 1; k <= count; ++k) {
            READMONSTER(f, k);
            names.push_back(OPP.NAME);
          }
        })) {
      continue;
    }
    if (const int line = textLeftIn(f)) {
      check.warning(at(path, line) +
                    "expected the end of the file after the monsters line 1 counts (" +
                    std::to_string(names.size()) + "): the rest are never met");
    }
    reportCuts(check, path, names, NAMEMAX, "a name");
  }
}

void checkScreens(Checker& check) {
  for (const std::string_view screen : SCREENFILES) {
    const std::string path = GFILESPATH + std::string(screen);
    TextFile f;
    if (!f.open(path)) {
      check.warning(path + ": missing: the game shows \"File not found.\" in its place");
      continue;
    }
    while (!f.eof()) {
      const int line = f.line();
      if (f.readLine(std::string::npos).size() > STRTMAX) {
        check.warning(at(path, line) + "expected at most 240 characters: the rest is not shown");
      }
    }
  }
}

// The game saves a file by writing a new one beside it.
void checkWritable(Checker& check, const std::string& path, const std::string& saves) {
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    check.error(path + ": cannot be written: the game saves " + saves + " there");
  }
}

// Every visit takes its hero in the lock file, which the first visit makes.
void checkHeroLocks(Checker& check) {
  const std::string path = DATAPATH + "visits.lck";
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK | W_OK) != 0) {
    check.error(path + ": cannot be written: every visit takes its hero there");
  }
}

// A save replaces the file a symbolic link leads to, in the folder it is in; a file with
// a second hard link would be split from it, the other name keeping the old text.
void checkSharing(Checker& check) {
  for (const std::string& path : SAVEDFILES()) {
    std::string target;
    if (!check.readWith([&] { target = SAVETARGET(path); })) {
      continue;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
      continue;
    }
    if (target != path) {
      const std::size_t slash = target.rfind('/');
      checkWritable(check, slash == std::string::npos ? "." : target.substr(0, slash + 1),
                    path + " through its symbolic link");
    }
    if (st.st_nlink > 1) {
      check.warning(path + ": has " + std::to_string(st.st_nlink) +
                    " hard links: a save replaces it and the other names keep the old file; "
                    "share it with a symbolic link instead");
    }
  }
}

// The name and group of the user of this number, if the system knows one.
bool lookUpUser(uid_t uid, std::string& name, gid_t& group) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return false;
  }
  name = entry.pw_name;
  group = entry.pw_gid;
  return true;
}

std::string userName(uid_t uid) {
  std::string name;
  gid_t group = 0;
  return lookUpUser(uid, name, group) ? name : std::to_string(uid);
}

std::string groupName(gid_t gid) {
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  return ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
             ? std::string(entry.gr_name)
             : std::to_string(gid);
}

// The board runs the game as the user who owns the game folder: what a visit, the score
// bulletins or the league need in the folder, that user must be able to read and write,
// whoever runs the checker. A sysop's command run as root once may have left it otherwise.
class OwnerView {
 public:
  explicit OwnerView(const struct stat& folder) : uid_(folder.st_uid) {
    gid_t own = folder.st_gid;
    if (lookUpUser(uid_, name_, own)) {
      int count = 64;
      groups_.resize(static_cast<std::size_t>(count));
      if (::getgrouplist(name_.c_str(), own, groups_.data(), &count) < 0) {
        groups_.resize(static_cast<std::size_t>(count));
        ::getgrouplist(name_.c_str(), own, groups_.data(), &count);
      }
      groups_.resize(static_cast<std::size_t>(std::max(count, 0)));
    } else {
      // A user the system does not name: the folder's group stands for its own.
      name_ = std::to_string(uid_);
      groups_ = {own};
    }
    chownTo_ = name_ + ":" + groupName(folder.st_gid);
  }

  // What of read (4), write (2) and enter (1) the owner may do with a file of status st.
  int allowed(const struct stat& st) const {
    if (uid_ == 0) {
      return 7;
    }
    if (st.st_uid == uid_) {
      return static_cast<int>(st.st_mode >> 6) & 7;
    }
    if (std::find(groups_.begin(), groups_.end(), st.st_gid) != groups_.end()) {
      return static_cast<int>(st.st_mode >> 3) & 7;
    }
    return static_cast<int>(st.st_mode) & 7;
  }
  bool owns(const struct stat& st) const { return st.st_uid == uid_; }
  const std::string& name() const { return name_; }
  // OWNER:GROUP for chown: the folder's owner and its group.
  const std::string& chownTo() const { return chownTo_; }

 private:
  uid_t uid_;
  std::string name_;
  std::string chownTo_;
  std::vector<gid_t> groups_;
};

// A file or folder its owner cannot use as the game needs it.
struct Barred {
  std::string path;
  struct stat st;
  int missing;  // of read (4), write (2), enter (1)
  int needed;
};

// What the game needs of a file in one of its folders: to read it, and to write the
// hero lock file and the sysop logs (every file of text/ but the screens).
int needOf(const std::string& top, const std::string& name) {
  if (top == "data") {
    return name == "visits.lck" ? 6 : 4;
  }
  if (top == "text") {
    const bool screen =
        std::find(SCREENFILES.begin(), SCREENFILES.end(), name) != SCREENFILES.end();
    return screen ? 4 : 6;
  }
  return 4;
}

// Every file and folder under path that the owner cannot use as the game needs; links
// are judged by what they lead to, and a folder behind one is not entered.
void findBarred(const OwnerView& owner, const std::string& top, const std::string& path,
                std::vector<Barred>& barred) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && !name.ends_with(".tmp")) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string child = path + "/" + name;
    struct stat link {};
    struct stat st {};
    if (::lstat(child.c_str(), &link) != 0 || ::stat(child.c_str(), &st) != 0) {
      continue;
    }
    const bool folder = S_ISDIR(st.st_mode);
    const int needed = folder ? 7 : needOf(top, name);
    if (const int missing = needed & ~owner.allowed(st)) {
      barred.push_back({child, st, missing, needed});
    }
    if (folder && !S_ISLNK(link.st_mode)) {
      findBarred(owner, top, child, barred);
    }
  }
}

std::string lacking(int missing) {
  std::vector<std::string> verbs;
  for (const auto& [bit, verb] : {std::pair{4, "read"}, {2, "write"}, {1, "enter"}}) {
    if ((missing & bit) != 0) {
      verbs.emplace_back(verb);
    }
  }
  std::string text = verbs[0];
  for (std::size_t i = 1; i < verbs.size(); ++i) {
    text += (i + 1 == verbs.size() ? " or " : ", ") + verbs[i];
  }
  return text;
}

std::string modeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// One line for each of the game's folders that holds anything its owner cannot use,
// naming the first and the command that gives the owner back every file in it.
void checkOwner(Checker& check, const std::string& base, const struct stat& game) {
  const OwnerView owner(game);
  for (const char* top : {"data", "text", "bulletins", "league"}) {
    const std::string path = base + top;
    struct stat link {};
    struct stat st {};
    if (::lstat(path.c_str(), &link) != 0 || ::stat(path.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode)) {
      continue;
    }
    std::vector<Barred> barred;
    if (const int missing = 7 & ~owner.allowed(st)) {
      barred.push_back({path, st, missing, 7});
    }
    findBarred(owner, top, path, barred);
    if (barred.empty()) {
      continue;
    }
    // chown -R leaves a link on the command line as it is: the folder it leads to.
    std::error_code error;
    const std::string mended =
        S_ISLNK(link.st_mode) ? std::filesystem::canonical(path, error).string() : path;
    // Once the owner's, each needs what the owner's permission bits give.
    bool chown = false;
    bool chmod = false;
    for (const Barred& b : barred) {
      chown = chown || !owner.owns(b.st);
      chmod = chmod || (b.needed & ~(static_cast<int>(b.st.st_mode >> 6) & 7)) != 0;
    }
    std::string mend = chown ? "chown -R " + owner.chownTo() + " " + mended : "";
    if (chmod) {
      mend += (mend.empty() ? "" : " && ") + std::string("chmod -R u+rwX ") + mended;
    }
    const Barred& first = barred.front();
    const std::string more =
        barred.size() > 1 ? " and " + std::to_string(barred.size() - 1) + " more in it" : "";
    const std::string line = path + ": " + owner.name() + ", who owns the game folder, cannot " +
                             lacking(first.missing) + " " +
                             (first.path == path ? "it" : first.path) + " (" +
                             userName(first.st.st_uid) + "'s, mode " + modeText(first.st.st_mode) +
                             ")" + more + "; mend with: " + mend;
    // A visit needs its data and screens; without the others it plays on.
    if (std::string_view(top) == "data" || std::string_view(top) == "text") {
      check.error(line);
    } else {
      check.warning(line);
    }
  }
}

// A league.ini with faults leaves the game without its league, but playable; a missing
// mailer's folder stops the exchange, and a broken state hides the other boards.
void checkLeague(Checker& check, const std::string& base) {
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  const LEAGUEFILE file = READLEAGUE(base, league, faults);
  for (const std::string& fault : faults) {
    check.warning(fault + "; the game plays in no league until it is mended");
  }
  if (file != LEAGUEFILE::READY) {
    return;
  }
  for (const std::string& fault : MAILERFAULTS(league)) {
    check.warning(fault + "; stormhallow-league exchanges nothing until it is mended");
  }
  try {
    READSTATE(league.FOLDER);
  } catch (const FatalError& e) {
    check.warning(std::string(e.what()) +
                  "; the league shows no other board: a visit or the next packet imported sets it "
                  "aside, and the league is rebuilt from the packets that come next");
  }
}
}  // namespace

int CHECKFOLDER(const std::string& FOLDER, std::ostream& OUT) {
  Checker check(OUT);
  const std::string base = FOLDER.empty() || FOLDER.back() == '/' ? FOLDER : FOLDER + "/";
  RESETSTATE();
  DATAPATH = base + "data/";
  GFILESPATH = base + "text/";
  struct stat game {};
  if (::stat((FOLDER.empty() ? "." : FOLDER).c_str(), &game) != 0 || !S_ISDIR(game.st_mode)) {
    check.error(FOLDER + ": not a folder");
  } else {
    // The owner's own view is the owner's check below; another user's (root's, a board
    // user's of the folder's group) is this.
    const bool byOwner = ::geteuid() == game.st_uid;
    const std::string data = base + "data";
    if (!DIREXIST(data)) {
      check.error(data +
                  ": missing: it holds the roster, the tables, the monsters and the game day");
    } else {
      if (!byOwner) {
        checkWritable(check, data, "the roster, the game day and the fight records");
        checkHeroLocks(check);
      }
      checkRoster(check);
      checkTables(check);
      checkDay(check);
      checkRecords(check);
      checkMonsters(check);
    }
    // The game makes a missing text folder, but no screen in it.
    const std::string text = base + "text";
    if (!DIREXIST(text)) {
      check.warning(text + ": missing: every screen would show \"File not found.\"");
    } else {
      if (!byOwner) {
        checkWritable(check, text, "the news and the sysop log");
      }
      checkScreens(check);
    }
    checkSharing(check);
    checkOwner(check, base, game);
    checkLeague(check, base);
  }
  return check.verdict(FOLDER);
}

int CHECKCOMMAND(const std::vector<std::string>& ARGS, std::ostream& OUT, std::ostream& ERR) {
  constexpr const char* kUsage =
      "usage: stormhallow-check [FOLDER]\n"
      "       stormhallow-check --help | --version\n"
      "Reads every data and screen file of the game folder FOLDER (by default the\n"
      "current one) and reports every problem. Exit status 0: playable.\n";
  const std::string first = ARGS.empty() ? "" : ARGS[0];
  if (ARGS.size() == 1 && first == "--version") {
    OUT << VERSIONLINE("stormhallow-check") << "\n";
    return 0;
  }
  if (ARGS.size() == 1 && (first == "-h" || first == "--help")) {
    OUT << kUsage;
    return 0;
  }
  // A folder whose name starts with a dash is written ./-name.
  if (ARGS.size() > 1 || first.starts_with("-")) {
    ERR << "stormhallow-check: "
        << (ARGS.size() > 1 ? "one folder only" : "unknown option \"" + UTF8TEXT(first) + "\"")
        << " (see --help)\n";
    return 2;
  }
  return CHECKFOLDER(ARGS.empty() ? "." : first, OUT);
}
