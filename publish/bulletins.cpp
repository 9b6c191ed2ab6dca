#include "publish/bulletins.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "kit/clock.h"
#include "kit/crt.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/textfile.h"
#include "league/board.h"
#include "league/config.h"
#include "league/state.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/ranks.h"
#include "store/records.h"
#include "store/saved.h"
#include "store/state.h"

namespace {
constexpr const char* kFolder = "bulletins";

// A time as MADEAT writes it stands at `at`.
bool stampAt(std::string_view text, std::size_t at) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  if (at > text.size() || text.size() - at < kShape.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char c = text[at + i];
    const bool fits = kShape[i] == 'd'   ? (c >= '0' && c <= '9')
                      : kShape[i] == '+' ? (c == '+' || c == '-')
                                         : c == kShape[i];
    if (!fits) {
      return false;
    }
  }
  return true;
}

// One bulletin, unless the one there shows the same; a failure is fatal to it alone. The
// game makes a bulletin again at every save: it is not worth a flush to disk.
void publish(const SCOREBOARD& board, BulletinFormat format, const std::string& madeAt) {
  const std::string path = BULLETINPATH(format);
  const std::string fresh = RENDERBULLETIN(board, format, madeAt);
  const std::size_t at = fresh.find(madeAt);
  TextFile old;
  // Made again at the time the one there shows: the same text, the same bulletin.
  if (old.open(path) && at != std::string::npos && stampAt(old.contents(), at) &&
      old.contents() == RENDERBULLETIN(board, format, old.contents().substr(at, madeAt.size()))) {
    return;
  }
  SAVEFILE(path, fresh, false);
}

void makeFolder() {
  if (MAKEFOLDER(kFolder)) {
    return;
  }
  const int error = errno;
  struct stat st {};
  if (error == EEXIST && ::stat(kFolder, &st) == 0 && S_ISDIR(st.st_mode)) {
    return;
  }
  FATAL(kFolder, 0,
        std::string("cannot be made (") + std::strerror(error == EEXIST ? ENOTDIR : error) + ")");
}

// In a visit the sysop log, never the caller's screen: a log that cannot be written is the
// visit's own fault to report. Outside a visit, standard error, without iostreams: the
// game links this, and their set-up would cost every visit's start.
void report(const std::string& line) {
  if (SYSOPF == nullptr) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  try {
    SYSOPLOG(line);
  } catch (const FatalError&) {
  }
}
// In a league, every board's heroes too. The league's state is the league's: a fault in it
// leaves the league out of the bulletins, told, and the board's own in.
void addLeague(SCOREBOARD& board) {
  LEAGUECONFIG league;
  if (!LEAGUEPLAYED(league)) {
    return;
  }
  try {
    board.LEAGUE = league.LEAGUE;
    board.LEAGUERANKS =
        LEAGUERANKING(league, LEAGUEHEROES(board.HEROES), OTHERBOARDS(league, READSTATE("")));
  } catch (const FatalError& e) {
    report(std::string("The league is left out of the bulletins: ") + e.what());
  }
}
}  // namespace

std::string BULLETINPATH(BulletinFormat format) {
  return std::string(kFolder) + "/" + BULLETINFILE(format);
}

SCOREBOARD READSCOREBOARD() {
  FolderLock lock;
  SCOREBOARD board;
  TextFile heroFile;
  heroFile.openOrDie(DATAPATH + "characte.hlw");
  TABLE<PLAYERTYPE, MAXPLAYERS> heroes;
  const int count = READHEROES(heroFile, heroes);
  int none = 0;
  RANKBYEXPERIENCE(heroes, count, none);
  board.HEROES.assign(heroes.begin() + 1, heroes.begin() + 1 + count);
  board.DAY = READDAY();
  board.FIGHTS = READRECORDS();
  TextFile news;
  if (news.open(GFILESPATH + "bullet.hlw")) {
    while (!news.eof()) {
      board.NEWS.push_back(news.readLine(STRTMAX));
    }
  }
  addLeague(board);
  return board;
}

std::string MADEAT() {
  const CalendarDate date = CLOCK->today();
  const int seconds = static_cast<int>(CLOCK->secondsSinceMidnight()) % 86400;
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  const int offset = static_cast<int>(local.tm_gmtoff / 60);
  const int away = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year % 10000,
                date.month % 100, date.day % 100, seconds / 3600, seconds / 60 % 60, seconds % 60,
                offset < 0 ? '-' : '+', away / 60 % 100, away % 60);
  return text;
}

bool PUBLISHBULLETINS() {
  int failed = 0;
  std::string first;
  auto failure = [&](const FatalError& e, int files) {
    first = first.empty() ? e.what() : first;
    failed += files;
  };
  try {
    FolderLock lock;
    // A folder without data/ is no game folder: its reader says so, and nothing is made.
    if (DIREXIST(DATAPATH)) {
      makeFolder();
    }
    const SCOREBOARD board = READSCOREBOARD();
    const std::string madeAt = MADEAT();
    for (BulletinFormat format : kBulletinFormats) {
      try {
        publish(board, format, madeAt);
      } catch (const FatalError& e) {
        failure(e, 1);
      }
    }
  } catch (const FatalError& e) {
    failure(e, static_cast<int>(std::size(kBulletinFormats)));
  }
  if (failed > 0) {
    report("Score bulletins not written (" + std::to_string(failed) + " of " +
           std::to_string(std::size(kBulletinFormats)) + "): " + first);
  }
  return failed == 0;
}

void WRITEBULLETINS() {
  PUBLISHBULLETINS();
}

namespace {
class BulletinWriter : public SaveListener {
 public:
  void saved(unsigned /*parts*/) override { WRITEBULLETINS(); }
  std::vector<std::string> ownFiles() override {
    std::vector<std::string> files;
    for (BulletinFormat format : kBulletinFormats) {
      files.push_back(BULLETINPATH(format));
    }
    return files;
  }
};
BulletinWriter bulletinWriter;
}  // namespace

void PUBLISHSAVES() {
  SAVELISTENER = &bulletinWriter;
}
