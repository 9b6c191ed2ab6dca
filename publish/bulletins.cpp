#include "publish/bulletins.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kit/crt.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/text.h"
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
// In a league, the board's name and the league's best. The league's state is the league's:
// a fault in it leaves the league out of the bulletins, told, and the board's own in.
void addLeague(SCOREBOARD& board) {
  LEAGUECONFIG league;
  if (!LEAGUEPLAYED(league)) {
    return;
  }
  board.BOARD = league.NAME;
  try {
    LEAGUEPART(board, league, OTHERBOARDS(league, READSTATE("")));
  } catch (const FatalError& e) {
    report(std::string("The league is left out of the bulletins: ") + e.what());
  }
}

// The heroes among HEROES with at least LEAST experience.
std::vector<LEAGUEHERO> atLeast(const std::vector<LEAGUEHERO>& heroes, double least) {
  std::vector<LEAGUEHERO> kept;
  std::copy_if(heroes.begin(), heroes.end(), std::back_inserter(kept),
               [least](const LEAGUEHERO& h) { return h.EXPERIENCE >= least; });
  return kept;
}

// The first of the most experienced of HEROES, as the rankings would list it; none of none.
std::vector<LEAGUEHERO> best(const std::vector<LEAGUEHERO>& heroes) {
  const auto first = std::max_element(
      heroes.begin(), heroes.end(),
      [](const LEAGUEHERO& a, const LEAGUEHERO& b) { return a.EXPERIENCE < b.EXPERIENCE; });
  return first == heroes.end() ? std::vector<LEAGUEHERO>{} : std::vector<LEAGUEHERO>{*first};
}

LEAGUEBOARD withHeroes(const LEAGUEBOARD& board, std::vector<LEAGUEHERO> heroes) {
  return LEAGUEBOARD{board.NAME, board.HEARD,
                     BOARDSTATE{board.STATE.BOARD, board.STATE.DAY, std::move(heroes), {}, {}}};
}
}  // namespace

void LEAGUEPART(SCOREBOARD& BOARD, const LEAGUECONFIG& LEAGUE,
                const std::vector<LEAGUEBOARD>& OTHERS) {
  if (OTHERS.empty()) {
    return;
  }
  const std::vector<LEAGUEHERO> own = LEAGUEHEROES(BOARD.HEROES);
  // Only heroes with at least the experience of the league's LEAGUEBEST-th can be among its
  // best: the rankings are made of them alone, in the order the whole league's would have.
  std::vector<double> experience;
  for (const LEAGUEHERO& h : own) {
    experience.push_back(h.EXPERIENCE);
  }
  for (const LEAGUEBOARD& b : OTHERS) {
    for (const LEAGUEHERO& h : b.STATE.HEROES) {
      experience.push_back(h.EXPERIENCE);
    }
  }
  double least = 0;
  if (experience.size() > LEAGUEBEST) {
    const auto nth = experience.begin() + static_cast<std::ptrdiff_t>(LEAGUEBEST - 1);
    std::nth_element(experience.begin(), nth, experience.end(), std::greater<>());
    least = *nth;
  } else if (!experience.empty()) {
    least = *std::min_element(experience.begin(), experience.end());
  }
  std::vector<LEAGUEBOARD> strongest;
  std::vector<LEAGUEBOARD> firsts;
  for (const LEAGUEBOARD& b : OTHERS) {
    strongest.push_back(withHeroes(b, atLeast(b.STATE.HEROES, least)));
    firsts.push_back(withHeroes(b, best(b.STATE.HEROES)));
  }
  BOARD.LEAGUE = LEAGUE.LEAGUE;
  BOARD.LEAGUERANKS = LEAGUERANKING(LEAGUE, atLeast(own, least), strongest);
  BOARD.LEAGUERANKS.resize(std::min(BOARD.LEAGUERANKS.size(), LEAGUEBEST));
  BOARD.LEAGUEBOARDS = LEAGUERANKING(LEAGUE, best(own), firsts);
  BOARD.LEAGUEHEROCOUNT = experience.size();
}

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
