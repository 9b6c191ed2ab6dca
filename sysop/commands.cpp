#include "sysop/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string_view>

#include "flow/check.h"
#include "flow/reroll.h"
#include "kit/cp437.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "kit/version.h"
#include "store/bulletin.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/saved.h"
#include "store/state.h"
#include "store/tables.h"
#include "sysop/fields.h"
#include "sysop/folders.h"
#include "sysop/listing.h"

const char* const SYSOPUSAGE =
    "usage: stormhallow-sysop FOLDER COMMAND [ARGUMENTS] [--yes] [--json]\n"
    "       stormhallow-sysop --help | --version\n"
    "Looks after the game folder FOLDER while callers play on other nodes:\n"
    "  list                   every hero: place, names, numbers, state, in a visit or not\n"
    "  show NAME              every field of one hero, with its meaning\n"
    "  set NAME FIELD VALUE   changes one field (FIELD as `show` names it, or its alias)\n"
    "  delete NAME            takes a hero off the roster\n"
    "  news LINE...           replaces the news with up to four lines of 60 characters\n"
    "                         (colour codes allowed: Ctrl-C or Ctrl-A and a character)\n"
    "  reroll                 re-rolls the game: no heroes, fight records or news\n"
    "  restore                brings back the roster kept as data/characte.bak\n"
    "  backup DIR             copies the game's data into a new dated folder in DIR\n"
    "  new                    makes FOLDER, new or empty, a game from the installed demo\n"
    "NAME is a hero's user name, or its shown name. --yes answers the question of delete,\n"
    "news, reroll and restore (needed without a terminal); --json prints list and show as\n"
    "JSON. Exit status: 0 done, 1 refused or not done, 2 a wrong command line or a folder\n"
    "not playable.\n";

namespace {
// Why a command stops: the status, and the one line that says so.
struct Stop {
  int status;
  std::string message;
  bool checkerReport = false;  // the checker's lines, as it writes them
};

struct Request {
  std::string folder;
  std::string command;
  std::vector<std::string> words;
  bool yes = false;
  bool json = false;
  std::string startedIn;  // the sysop's current folder, where relative paths start
};

[[noreturn]] void refuse(const std::string& message) {
  throw Stop{kSysopRefused, message};
}

[[noreturn]] void misused(const std::string& message) {
  throw Stop{kSysopUsage, message};
}

// Options may stand anywhere; "--" ends them, for a line of news that starts with two
// dashes. A single dash starts a negative value, not an option.
Request parse(const std::vector<std::string>& args) {
  Request r;
  std::vector<std::string> plain;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--yes") {
      r.yes = true;
    } else if (options && arg == "--json") {
      r.json = true;
    } else if (options && arg.starts_with("--")) {
      misused("unknown option \"" + UTF8TEXT(arg) + "\"");
    } else {
      plain.push_back(arg);
    }
  }
  if (plain.size() < 2) {
    misused("a game folder and a command, please");
  }
  r.folder = plain[0];
  r.command = plain[1];
  r.words.assign(plain.begin() + 2, plain.end());
  std::error_code error;
  r.startedIn = std::filesystem::current_path(error).string();
  return r;
}

// A path the sysop typed, as it was meant from the folder the command was started in.
std::string typedPath(const Request& r, const std::string& path) {
  return path.starts_with('/') ? path : r.startedIn + "/" + path;
}

// The folder is fit to play, as the checker sees it, and the current folder, as it is a
// visit's: the score bulletins are written there.
void enter(const std::string& folder) {
  std::ostringstream report;
  if (CHECKFOLDER(folder, report) != 0) {
    throw Stop{kSysopUsage, report.str(), true};
  }
  if (::chdir(folder.c_str()) != 0) {
    misused(UTF8TEXT(folder) + ": cannot be entered (" + std::strerror(errno) + ")");
  }
  DATAPATH = "data/";
  GFILESPATH = "text/";
}

// The heroes a test picks, by place.
std::vector<int> heroesWhere(const std::function<bool(const PLAYERTYPE&)>& test) {
  std::vector<int> found;
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    if (test(PLAYER[i])) {
      found.push_back(i);
    }
  }
  return found;
}

// The hero a sysop names: by user name, exactly as the login matches it; else by shown
// name; else by either in any case; refused when no hero, or more than one, answers.
int placeOf(const std::string& asked) {
  const std::vector<std::function<bool(const PLAYERTYPE&)>> tries = {
      [&](const PLAYERTYPE& h) { return h.NAME == asked; },
      [&](const PLAYERTYPE& h) { return h.PSEUDO == asked; },
      [&](const PLAYERTYPE& h) {
        return SAMEINANYCASE(h.NAME, asked) || SAMEINANYCASE(h.PSEUDO, asked);
      },
  };
  for (const auto& test : tries) {
    const std::vector<int> found = heroesWhere(test);
    if (found.size() > 1) {
      refuse(std::to_string(found.size()) + " heroes answer to \"" + UTF8TEXT(asked) +
             "\": give the user name");
    }
    if (found.size() == 1) {
      return found[0];
    }
  }
  refuse("no hero answers to \"" + UTF8TEXT(asked) + "\" (list shows them all)");
}

int lookUp(const std::string& asked) {
  FolderLock lock;
  READROSTER();
  return placeOf(asked);
}

// The hero held as a visit holds it, so that no visit takes it up while it changes.
class HeldHero {
 public:
  HeldHero(const std::string& user, const std::string& shown, std::string_view verb) : user_(user) {
    if (!TAKEHERO(user)) {
      refuse(UTF8TEXT(shown) + " is in Esmor just now and cannot be " + std::string(verb) + ".");
    }
  }
  ~HeldHero() { FREEHERO(user_); }
  HeldHero(const HeldHero&) = delete;
  HeldHero& operator=(const HeldHero&) = delete;

 private:
  std::string user_;
};

// Changes hero I of the roster just read: held, then read again and written under the
// folder lock, so that every other hero stays as the visits on other nodes saved it.
void changeHero(int i, std::string_view verb, const std::function<void(int)>& change) {
  const std::string user = PLAYER[i].NAME;
  const HeldHero held(user, PLAYER[i].PSEUDO, verb);
  FolderLock lock;
  READROSTER();
  const std::vector<int> now = heroesWhere([&](const PLAYERTYPE& h) { return h.NAME == user; });
  if (now.empty()) {
    refuse(UTF8TEXT(user) + " has left the roster meanwhile.");
  }
  change(now.front());
  WRITEROSTER();
  ANNOUNCESAVE(kSavedRoster);
}

void confirm(const Request& r, const SYSOPIO& io, const std::string& question) {
  if (r.yes) {
    return;
  }
  if (!io.terminal) {
    misused(r.command + " asks before it changes the game: add --yes when not at a terminal");
  }
  io.out << question << " [y/N] " << std::flush;
  std::string answer;
  std::getline(io.in, answer);
  if (answer.empty() || (answer[0] != 'y' && answer[0] != 'Y')) {
    refuse("nothing changed");
  }
}

void list(const Request& r, const SYSOPIO& io) {
  {
    FolderLock lock;
    READROSTER();
  }
  LISTHEROES(io.out, r.json);
}

void show(const Request& r, const SYSOPIO& io) {
  READWEAPONS();
  READARMOUR();
  SHOWHERO(lookUp(r.words[0]), io.out, r.json);
}

// Only what a caller can type: a control code would break the file's lines.
bool typeable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// The value read into a scratch hero as the hero file's reader takes it, and refused when
// the game's own rules would never make it, quoted as it was typed.
PLAYERTYPE valueFor(const SYSOPFIELD& f, const std::string& value) {
  const HEROFIELD& field = *f.field;
  PLAYERTYPE scratch;
  const std::string expected = std::string(field.name) + ": expected " + std::string(field.what);
  const std::string found = ", found \"" + UTF8TEXT(value) + "\"";
  if (field.form == HEROFORM::kText) {
    // Every hero shows by a name.
    const std::size_t fewest = field.text == &PLAYERTYPE::PSEUDO ? 1 : 0;
    if (value.size() < fewest || value.size() > field.longest || !typeable(value)) {
      refuse(expected + " (" + (fewest > 0 ? std::to_string(fewest) + " to " : "at most ") +
             std::to_string(field.longest) + " letters, digits, blanks or signs)" + found);
    }
    scratch.*field.text = value;
    return scratch;
  }
  if (value.find_first_not_of(" \t") == std::string::npos) {
    refuse(expected + ", found nothing");
  }
  auto read = [&](const std::function<void(TextFile&)>& reader) {
    TextFile t;
    t.openText(value, "");
    try {
      reader(t);
      if (!t.readLine(value.size()).empty() || !t.eof()) {
        refuse(expected + " (one number)" + found);
      }
    } catch (const FatalError& e) {
      refuse(std::string(field.name) + ": " + e.what());
    }
  };
  double number = 0;
  read([&](TextFile& t) { number = t.readReal(std::string(field.what)); });
  // As the hero file will hold it.
  const double held = field.form == HEROFORM::kWhole ? std::round(number) : ROUND(number);
  if (held < f.least || held > f.most) {
    refuse(expected + " (" + SYSOPRANGE(f) + ")" + found);
  }
  read([&](TextFile& t) { READHEROFIELD(t, field, scratch, ""); });
  return scratch;
}

// A slayer is another hero of the roster, by user name.
void checkSlayer(int i, const std::string& slayer) {
  const std::vector<int> named = heroesWhere([&](const PLAYERTYPE& h) { return h.NAME == slayer; });
  if (named.empty() || named.front() == i) {
    refuse(
        "KILLER: expected the user name of another hero on the roster (list shows them), "
        "found \"" +
        UTF8TEXT(slayer) + "\"");
  }
}

void copyField(const HEROFIELD& field, const PLAYERTYPE& from, PLAYERTYPE& to) {
  switch (field.form) {
    case HEROFORM::kText:
      to.*field.text = from.*field.text;
      break;
    case HEROFORM::kShort:
      to.*field.whole = from.*field.whole;
      break;
    default:
      to.*field.real = from.*field.real;
      break;
  }
}

void set(const Request& r, const SYSOPIO& io) {
  const SYSOPFIELD* f = SYSOPFIELDNAMED(r.words[1]);
  if (f == nullptr) {
    misused("unknown field \"" + UTF8TEXT(r.words[1]) + "\" (show names every field)");
  }
  if (!f->settable) {
    misused(std::string(f->field->name) + " is the login key and cannot be set");
  }
  const HEROFIELD& field = *f->field;
  const PLAYERTYPE value = valueFor(*f, r.words[2]);
  std::string was;
  std::string now;
  std::string shown;
  changeHero(lookUp(r.words[0]), "changed", [&](int i) {
    shown = PLAYER[i].PSEUDO;
    if (field.text == &PLAYERTYPE::KILLER) {
      if (PLAYER[i].STATUS != 1) {
        refuse("KILLER is kept only while STATUS is 1: set STATUS first");
      }
      checkSlayer(i, value.KILLER);
    }
    was = HEROFIELDTEXT(field, PLAYER[i]);
    copyField(field, value, PLAYER[i]);
    now = HEROFIELDTEXT(field, PLAYER[i]);
  });
  io.out << UTF8TEXT(shown) << ": " << field.name << " was \"" << UTF8TEXT(was) << "\", is now \""
         << UTF8TEXT(now) << "\"\n";
}

void remove(const Request& r, const SYSOPIO& io) {
  const int place = lookUp(r.words[0]);
  const std::string shown = UTF8TEXT(PLAYER[place].PSEUDO);
  confirm(r, io,
          "Take " + shown + " (user name " + UTF8TEXT(PLAYER[place].NAME) + ", level " +
              ROUNDTEXT(PLAYER[place].R) + ") off the roster?");
  changeHero(place, "deleted", [](int i) {
    // The heroes below move up a place each: the ranking stays as it was.
    for (int j = i; j < NUMBER_OF_PLAYERS; ++j) {
      PLAYER[j] = PLAYER[j + 1];
    }
    PLAYER[NUMBER_OF_PLAYERS] = PLAYERTYPE{};
    --NUMBER_OF_PLAYERS;
  });
  io.out << shown << " is off the roster; " << NUMBER_OF_PLAYERS << " of " << MAXPLAYERS
         << " places are taken.\n";
}

// The news may hold what a caller can type and, as the sysop's own screens may, the
// game's colour codes: Ctrl-C or Ctrl-A and the character that says what it does.
bool newsText(std::string_view line) {
  for (std::size_t c = 0; c < line.size(); ++c) {
    if (ISCOLOURCODE(line[c])) {
      if (c + 1 == line.size() || !typeable(line.substr(c + 1, 1)) ||
          COLOURCODE(line[c], line[c + 1]).kind == ColourCode::kNothing) {
        return false;
      }
      ++c;
    } else if (!typeable(line.substr(c, 1))) {
      return false;
    }
  }
  return true;
}

// A news line of 60 characters at most, as a caller's entry is; colour codes count, and
// none is cut in half.
std::string newsLine(const std::string& line) {
  std::size_t end = std::min(line.size(), CRYMAX);
  for (std::size_t c = 0; c < end; c += ISCOLOURCODE(line[c]) ? 2 : 1) {
    if (ISCOLOURCODE(line[c]) && c + 1 == end) {
      end = c;
    }
  }
  return line.substr(0, end);
}

// A news line for the sysop's terminal: the colour codes as ^C and ^A, as the guide
// writes them.
std::string shownNews(std::string_view line) {
  std::string shown;
  for (char c : line) {
    shown += c == '\x03' ? "^C" : c == '\x01' ? "^A" : std::string(1, c);
  }
  return shown;
}

void news(const Request& r, const SYSOPIO& io) {
  for (std::size_t n = 0; n < r.words.size(); ++n) {
    if (!newsText(r.words[n])) {
      refuse("line " + std::to_string(n + 1) +
             " of the news holds a character a caller cannot type and that is no colour code: "
             "only letters, digits, blanks, signs, and Ctrl-C or Ctrl-A with the character of "
             "a colour");
    }
  }
  for (int n = 1; n <= 4; ++n) {
    const std::size_t k = static_cast<std::size_t>(n - 1);
    BLT[n] = k < r.words.size() ? newsLine(r.words[k]) : "";
    if (k < r.words.size() && BLT[n] != r.words[k]) {
      io.out << "Line " << n << " is longer than " << CRYMAX
             << " characters (colour codes count) and is cut to \"" << shownNews(BLT[n]) << "\".\n";
    }
  }
  std::string lines;
  for (int n = 1; n <= 4; ++n) {
    lines += std::to_string(n) + "> " + shownNews(BLT[n]) + "\n";
  }
  if (!r.yes && io.terminal) {
    io.out << lines;
  }
  confirm(r, io, "Replace the news with these four lines?");
  SAVEBULLETIN();
  io.out << "The news now reads:\n" << lines;
}

void reroll(const Request& r, const SYSOPIO& io) {
  confirm(r, io, "Re-roll the game: no heroes, no fight records, no news?");
  std::string said;
  const bool done = REROLLGAME([&](std::string_view line) { said += std::string(line) + "\n"; });
  if (!done) {
    said.pop_back();
    refuse(said);
  }
  io.out << said;
}

// The checker's verdict on a folder changed as a whole: its report, and refused when it
// is not playable.
void verdict(const std::string& folder, const SYSOPIO& io) {
  if (CHECKFOLDER(folder, io.out) != 0) {
    refuse(UTF8TEXT(folder) + " is not playable as it stands: see the lines above");
  }
}

// The roster the last save replaced, back in its place: the one it replaces becomes the
// backup, so that a restore is undone by another.
void restore(const Request& r, const SYSOPIO& io) {
  confirm(r, io, "Bring back the roster kept as data/characte.bak in place of the roster now?");
  {
    FolderLock lock;
    if (OTHERVISITS()) {
      refuse("Heroes walk the streets of Esmor just now; the roster is not restored.");
    }
    READROSTER();
    TextFile backup;
    if (!backup.open(DATAPATH + "characte.bak")) {
      refuse("data/characte.bak: cannot be opened (" + std::string(std::strerror(errno)) +
             "): there is no backup roster to bring back");
    }
    try {
      NUMBER_OF_PLAYERS = READHEROES(backup, PLAYER);
    } catch (const FatalError& e) {
      refuse(std::string(e.what()) + "; the roster stays as it is");
    }
    WRITEROSTER();
    ANNOUNCESAVE(kSavedRoster);
  }
  io.out << "The roster of data/characte.bak is back, " << NUMBER_OF_PLAYERS << " of " << MAXPLAYERS
         << " places taken; the roster it replaced is now data/characte.bak. The news and the "
            "day's fight records stay as they are.\n";
  verdict(typedPath(r, r.folder), io);
}

// A copy of one moment of the game, taken while callers play.
void backup(const Request& r, const SYSOPIO& io) {
  const std::string dir = typedPath(r, r.words[0]);
  if (!DIREXIST(dir)) {
    refuse(UTF8TEXT(r.words[0]) + ": no such folder to keep the backup in");
  }
  std::vector<GAMEFILE> files;
  {
    FolderLock lock;
    files = GAMEFILES(".");
  }
  const std::string copy = DATEDFOLDER(dir);
  WRITEGAME(files, copy);
  io.out << "The game's data (" << files.size() << " files) copied to " << UTF8TEXT(copy) << "\n";
}

// A new game folder from the installed demo game, never over anything.
void makeGame(const Request& r, const SYSOPIO& io) {
  const std::string demo = DEMOFOLDER();
  if (demo.empty()) {
    refuse("the demo game is not found beside this program or where it was installed");
  }
  std::error_code error;
  if (!MAKEFOLDER(r.folder)) {
    if (errno != EEXIST) {
      refuse(UTF8TEXT(r.folder) + ": cannot be made (" + std::strerror(errno) + ")");
    }
    if (!std::filesystem::is_directory(r.folder, error) ||
        !std::filesystem::is_empty(r.folder, error)) {
      refuse(UTF8TEXT(r.folder) +
             ": not an empty folder; a game is made only in a new or empty folder, so that "
             "nothing is ever copied over");
    }
  }
  WRITEGAME(GAMEFILES(demo), r.folder);
  io.out << "A new game from the demo game of " << UTF8TEXT(demo) << " is in " << UTF8TEXT(r.folder)
         << "\n";
  verdict(r.folder, io);
}

struct Command {
  std::string_view name;
  std::size_t fewest;
  std::size_t most;
  std::string_view arguments;
  void (*run)(const Request&, const SYSOPIO&);
  bool inGame = true;  // works in a game folder fit to play, entered first
};

constexpr Command kCommands[] = {
    {"list", 0, 0, "", list},
    {"show", 1, 1, " NAME", show},
    {"set", 3, 3, " NAME FIELD VALUE", set},
    {"delete", 1, 1, " NAME", remove},
    {"news", 1, 4, " LINE... (one to four lines)", news},
    {"reroll", 0, 0, "", reroll},
    {"restore", 0, 0, "", restore},
    {"backup", 1, 1, " DIR", backup},
    {"new", 0, 0, "", makeGame, false},
};

const Command& commandOf(const Request& r) {
  const auto* c = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [&](const Command& k) { return k.name == r.command; });
  if (c == std::end(kCommands)) {
    misused("unknown command \"" + UTF8TEXT(r.command) + "\"");
  }
  if (r.words.size() < c->fewest || r.words.size() > c->most) {
    misused("usage: stormhallow-sysop FOLDER " + std::string(c->name) + std::string(c->arguments));
  }
  if (r.json && c->run != list && c->run != show) {
    misused("--json is for list and show");
  }
  return *c;
}

// An option given before any "--" that ends them.
bool asked(const std::vector<std::string>& args, const std::string& option) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::find(args.begin(), end, option) != end;
}

int run(const std::vector<std::string>& args, const SYSOPIO& io) {
  try {
    const Request r = parse(args);
    const Command& c = commandOf(r);
    if (c.inGame) {
      enter(r.folder);
    }
    c.run(r, io);
    return kSysopDone;
  } catch (const Stop& stop) {
    if (stop.checkerReport) {
      io.err << stop.message;
    } else {
      io.err << "stormhallow-sysop: " << stop.message << "\n";
    }
    return stop.status;
  } catch (const FatalError& e) {
    // A file that cannot be read or written: the command is not done.
    io.err << "stormhallow-sysop: " << e.what() << "\n";
    return kSysopRefused;
  }
}
}  // namespace

int SYSOP(const std::vector<std::string>& ARGS, const SYSOPIO& IO) {
  if (asked(ARGS, "--help")) {
    IO.out << SYSOPUSAGE;
    return kSysopDone;
  }
  if (asked(ARGS, "--version")) {
    IO.out << VERSIONLINE("stormhallow-sysop") << "\n";
    return kSysopDone;
  }
  const int status = run(ARGS, IO);
  // However the command ended, no hero stays held by this process.
  FREEHEROES();
  return status;
}
