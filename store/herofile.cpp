#include "store/herofile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "kit/crt.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "publish/bulletins.h"
#include "store/daily.h"
#include "store/locks.h"
#include "store/state.h"

namespace {
using Roster = TABLE<PLAYERTYPE, MAXPLAYERS>;

constexpr const char* kHeroFile = "characte.hlw";
constexpr const char* kBackupFile = "characte.bak";

std::string heroFile() {
  return DATAPATH + kHeroFile;
}

// The roster this visit wrote last, if any.
std::string written;

// Keeps the roster about to be replaced as characte.bak, one generation, so that a sysop
// can undo a bad visit or a re-roll. A visit that saves more than once (a new day's
// reset, a hero fight, its end) keeps the roster it found, not its own, unless another
// visit saved in between. The roster matters more than its copy:
// a backup that cannot be written does not stop the save.
void backUpRoster() {
  try {
    TextFile old;
    if (old.open(heroFile()) && old.contents() != written) {
      SAVEFILE(DATAPATH + kBackupFile, old.contents());
    }
  } catch (const FatalError&) {
  }
}

void saveRoster(const std::string& text) {
  backUpRoster();
  SAVEFILE(heroFile(), text);
  written = text;
}

// The file's integers are 16-bit; anything wider would not survive a save.
int readShort(TextFile& f, const std::string& what) {
  long v = f.readInt(what);
  if (v < SHORTMIN || v > SHORTMAX) {
    f.fail("expected " + what + " (from " + std::to_string(SHORTMIN) + " to " +
           std::to_string(SHORTMAX) + "), found " + std::to_string(v));
  }
  return static_cast<int>(v);
}

// Weapon and armour numbers index the item tables: outside them they would read
// past the tables.
double readItem(TextFile& f, const std::string& what) {
  double v = f.readReal(what);
  int n = ROUNDED(v);
  if (n < 1 || n > MAXITEMS) {
    f.fail("expected " + what + " (from 1 to " + std::to_string(MAXITEMS) + "), found " + WHOLE(v));
  }
  return v;
}

void readHero(TextFile& f, int i, PLAYERTYPE& p) {
  const std::string hero = " of hero " + std::to_string(i);
  p.NAME = f.readField(NAMEMAX, "the user name" + hero);
  p.PSEUDO = f.readField(NAMEMAX, "the shown name" + hero);
  p.GASPD = f.readField(CRYMAX, "the battle cry" + hero);
  p.STATUS = readShort(f, "the status" + hero);
  f.skipLine();
  if (p.STATUS == 1) {
    p.KILLER = f.readField(NAMEMAX, "the slayer" + hero);
  }
  p.STRENGTH = f.readReal("the strength" + hero);
  p.INTELLIGENCE = f.readReal("the intelligence" + hero);
  p.LUCK = f.readReal("the luck" + hero);
  p.DEXTERITY = f.readReal("the dexterity" + hero);
  p.CONSTITUTION = f.readReal("the constitution" + hero);
  p.CHARISMA = f.readReal("the charisma" + hero);
  p.EXPERIENCE = f.readReal("the experience" + hero);
  p.R = f.readReal("the level" + hero);
  p.SHIELD = f.readReal("the hit points" + hero);
  p.WEAPON = readItem(f, "the weapon number" + hero);
  p.VEHICLE = readItem(f, "the armour number" + hero);
  p.GOLD = f.readReal("the steel in hand" + hero);
  p.FLIGHTS = readShort(f, "the visits left" + hero);
  p.BANK = f.readReal("the steel in the bank" + hero);
  p.WINS = f.readReal("the wins" + hero);
  p.LOSES = f.readReal("the losses" + hero);
  p.PLUS = readShort(f, "the weapon's plus" + hero);
  f.skipLine();
}

// A real as the file can hold it: a sum grown past the largest real is saved as the
// largest, and what is no number at all as 0, so that the reader takes back every roster
// the game writes.
double held(double x) {
  return std::isnan(x) ? 0 : std::clamp(x, -DBL_MAX, DBL_MAX);
}

std::string numbersLine(const PLAYERTYPE& p) {
  auto r = [](double x) { return ROUNDTEXT(held(x)) + " "; };
  auto w = [](double x) { return WHOLE(held(x)); };
  return r(p.STRENGTH) + r(p.INTELLIGENCE) + r(p.LUCK) + r(p.DEXTERITY) + r(p.CONSTITUTION) +
         r(p.CHARISMA) + w(p.EXPERIENCE) + " " + r(p.R) + r(p.SHIELD) + r(p.WEAPON) + r(p.VEHICLE) +
         w(p.GOLD) + "  " + std::to_string(p.FLIGHTS) + " " + w(p.BANK) + " " + r(p.WINS) +
         r(p.LOSES) + std::to_string(p.PLUS);
}

std::string rosterText() {
  std::string text = std::to_string(NUMBER_OF_PLAYERS) + "\n";
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    const PLAYERTYPE& p = PLAYER[i];
    text += p.NAME + "\n" + p.PSEUDO + "\n" + p.GASPD + "\n" + std::to_string(p.STATUS) + "\n";
    if (p.STATUS == 1) {
      text += p.KILLER + "\n";
    }
    text += numbersLine(p) + "\n";
  }
  return text;
}

// The caller's own hero, and the hero it is fighting: this visit's to write.
bool heldHere(int i) {
  return i == B || (!FOE.empty() && PLAYER[i].NAME == FOE);
}

// The first hero of the file with this user name not yet matched; 0 if none.
int matchIn(const Roster& file, int count, std::vector<bool>& matched, const std::string& name) {
  for (int j = 1; j <= count; ++j) {
    if (!matched[j] && file[j].NAME == name) {
      matched[j] = true;
      return j;
    }
  }
  return 0;
}

// The roster in memory, in its own order, each hero as the file has it now unless this
// visit holds it; then the heroes other visits added; then held heroes the file lacks (a
// new hero). False, and nothing changed, when there is no room for those.
bool merge() {
  std::optional<std::string> day;
  if (ROSTERDAY) {
    day = READDAY();
  }
  // The new day's reset reached the file's copy of a held hero meanwhile, and reaches
  // this one now. Its defeat mark stays: the caller's was cleared at login, and a fought
  // hero's is this fight's own.
  const bool olderDay = day && *day != *ROSTERDAY;
  TextFile f;
  f.openOrDie(heroFile());
  Roster file;
  const int filed = READHEROES(f, file);
  std::vector<bool> matched(MAXPLAYERS + 1, false);
  Roster merged;
  int count = 0;
  int b = 0;
  int m = 0;
  auto place = [&](int i, const PLAYERTYPE& hero) {
    merged[++count] = hero;
    if (heldHere(i) && olderDay) {
      merged[count].FLIGHTS = 3;
    }
    b = i == B ? count : b;
    m = i == M ? count : m;
  };
  std::vector<int> unfiled;
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    const int j = matchIn(file, filed, matched, PLAYER[i].NAME);
    if (heldHere(i)) {
      if (j == 0) {
        unfiled.push_back(i);
      } else {
        place(i, PLAYER[i]);
      }
    } else if (j != 0) {
      place(i, file[j]);
    }
  }
  for (int j = 1; j <= filed; ++j) {
    if (!matched[j]) {
      merged[++count] = file[j];
    }
  }
  if (count + static_cast<int>(unfiled.size()) > MAXPLAYERS) {
    return false;
  }
  for (int i : unfiled) {
    place(i, PLAYER[i]);
  }
  PLAYER = merged;
  NUMBER_OF_PLAYERS = count;
  B = b;
  M = m;
  if (day) {
    ROSTERDAY = day;
  }
  return true;
}

// Only a file edited by hand during a visit lacks a hero that is in one.
[[noreturn]] void noRoom() {
  FATAL(heroFile(), 0,
        "has no room for the hero of " + NAME + " (" + std::to_string(MAXPLAYERS) + " heroes)");
}

bool mergeAndWrite() {
  FolderLock lock;
  if (!merge()) {
    return false;
  }
  WRITEROSTER();
  WRITEBULLETINS();
  return true;
}
}  // namespace

void READROSTER() {
  FolderLock lock;
  TextFile f;
  f.openOrDie(heroFile());
  NUMBER_OF_PLAYERS = READHEROES(f, PLAYER);
  ROSTERDAY = READDAY();
  written.clear();
}

int READHEROES(TextFile& f, Roster& heroes) {
  long n = f.readInt("the number of heroes");
  // A count the roster cannot hold would lose heroes at the next save.
  if (n < 0 || n > MAXPLAYERS) {
    f.fail("expected the number of heroes (from 0 to " + std::to_string(MAXPLAYERS) + "), found " +
           std::to_string(n));
  }
  f.skipLine();
  NUMBER = static_cast<int>(n);
  for (int i = 1; i <= NUMBER; ++i) {
    readHero(f, i, heroes[i]);
  }
  return NUMBER;
}

void MERGEROSTER() {
  if (!merge()) {
    noRoom();
  }
}

void WRITEROSTER() {
  saveRoster(rosterText());
}

void REFRESHROSTER() {
  FolderLock lock;
  MERGEROSTER();
}

void SAVEROSTER() {
  if (!mergeAndWrite()) {
    noRoom();
  }
}

bool SAVENEWHERO() {
  return mergeAndWrite();
}

void LEAVE() {
  NL();
  SAVEROSTER();
  RETURN();
}

void EMPTYROSTER() {
  saveRoster("0\n");
}
