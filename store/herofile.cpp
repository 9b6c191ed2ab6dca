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
#include "store/daily.h"
#include "store/locks.h"
#include "store/saved.h"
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
  const std::string of = " of hero " + std::to_string(i);
  for (const HEROFIELD& field : HEROFIELDS) {
    if (field.text == &PLAYERTYPE::KILLER && p.STATUS != 1) {
      continue;
    }
    READHEROFIELD(f, field, p, of);
    // A text is read with its line; a number alone on its line is not.
    if (field.ownLine && field.form != HEROFORM::kText) {
      f.skipLine();
    }
  }
  f.skipLine();
}

// A real as the file can hold it: a sum grown past the largest real is saved as the
// largest, and what is no number at all as 0, so that the reader takes back every roster
// the game writes.
double held(double x) {
  return std::isnan(x) ? 0 : std::clamp(x, -DBL_MAX, DBL_MAX);
}

std::string heroText(const PLAYERTYPE& p) {
  std::string text;
  std::string numbers;
  for (const HEROFIELD& field : HEROFIELDS) {
    if (field.text == &PLAYERTYPE::KILLER && p.STATUS != 1) {
      continue;
    }
    if (field.ownLine) {
      text += HEROFIELDTEXT(field, p) + "\n";
    } else {
      // Two blanks between the Steel in hand and the visits left, as the file has always had.
      numbers += numbers.empty() ? "" : field.whole == &PLAYERTYPE::FLIGHTS ? "  " : " ";
      numbers += HEROFIELDTEXT(field, p);
    }
  }
  return text + numbers + "\n";
}

std::string rosterText() {
  std::string text = std::to_string(NUMBER_OF_PLAYERS) + "\n";
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    text += heroText(PLAYER[i]);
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
  ANNOUNCESAVE(kSavedRoster);
  return true;
}
constexpr HEROFIELD textField(std::string_view name, std::string_view what, std::size_t longest,
                              std::string PLAYERTYPE::*member) {
  return {name, what, HEROFORM::kText, true, longest, member};
}
constexpr HEROFIELD shortField(std::string_view name, std::string_view what, bool ownLine,
                               int PLAYERTYPE::*member) {
  return {name, what, HEROFORM::kShort, ownLine, 0, nullptr, member};
}
constexpr HEROFIELD realField(std::string_view name, std::string_view what, HEROFORM form,
                              double PLAYERTYPE::*member) {
  return {name, what, form, false, 0, nullptr, nullptr, member};
}
}  // namespace

const std::array<HEROFIELD, 22> HEROFIELDS = {
    textField("NAME", "the user name", NAMEMAX, &PLAYERTYPE::NAME),
    textField("PSEUDO", "the shown name", NAMEMAX, &PLAYERTYPE::PSEUDO),
    textField("GASPD", "the battle cry", CRYMAX, &PLAYERTYPE::GASPD),
    shortField("STATUS", "the status", true, &PLAYERTYPE::STATUS),
    textField("KILLER", "the slayer", NAMEMAX, &PLAYERTYPE::KILLER),
    realField("STRENGTH", "the strength", HEROFORM::kRounded, &PLAYERTYPE::STRENGTH),
    realField("INTELLIGENCE", "the intelligence", HEROFORM::kRounded, &PLAYERTYPE::INTELLIGENCE),
    realField("LUCK", "the luck", HEROFORM::kRounded, &PLAYERTYPE::LUCK),
    realField("DEXTERITY", "the dexterity", HEROFORM::kRounded, &PLAYERTYPE::DEXTERITY),
    realField("CONSTITUTION", "the constitution", HEROFORM::kRounded, &PLAYERTYPE::CONSTITUTION),
    realField("CHARISMA", "the charisma", HEROFORM::kRounded, &PLAYERTYPE::CHARISMA),
    realField("EXPERIENCE", "the experience", HEROFORM::kWhole, &PLAYERTYPE::EXPERIENCE),
    realField("R", "the level", HEROFORM::kRounded, &PLAYERTYPE::R),
    realField("SHIELD", "the hit points", HEROFORM::kRounded, &PLAYERTYPE::SHIELD),
    realField("WEAPON", "the weapon number", HEROFORM::kItem, &PLAYERTYPE::WEAPON),
    realField("VEHICLE", "the armour number", HEROFORM::kItem, &PLAYERTYPE::VEHICLE),
    realField("GOLD", "the steel in hand", HEROFORM::kWhole, &PLAYERTYPE::GOLD),
    shortField("FLIGHTS", "the visits left", false, &PLAYERTYPE::FLIGHTS),
    realField("BANK", "the steel in the bank", HEROFORM::kWhole, &PLAYERTYPE::BANK),
    realField("WINS", "the wins", HEROFORM::kRounded, &PLAYERTYPE::WINS),
    realField("LOSES", "the losses", HEROFORM::kRounded, &PLAYERTYPE::LOSES),
    shortField("PLUS", "the weapon's plus", false, &PLAYERTYPE::PLUS),
};

void READHEROFIELD(TextFile& f, const HEROFIELD& field, PLAYERTYPE& hero, const std::string& of) {
  const std::string what = std::string(field.what) + of;
  switch (field.form) {
    case HEROFORM::kText:
      hero.*field.text = f.readField(field.longest, what);
      break;
    case HEROFORM::kShort:
      hero.*field.whole = readShort(f, what);
      break;
    case HEROFORM::kItem:
      hero.*field.real = readItem(f, what);
      break;
    case HEROFORM::kRounded:
    case HEROFORM::kWhole:
      hero.*field.real = f.readReal(what);
      break;
  }
}

std::string HEROFIELDTEXT(const HEROFIELD& field, const PLAYERTYPE& hero) {
  switch (field.form) {
    case HEROFORM::kText:
      return hero.*field.text;
    case HEROFORM::kShort:
      return std::to_string(hero.*field.whole);
    case HEROFORM::kWhole:
      return WHOLE(held(hero.*field.real));
    case HEROFORM::kItem:
    case HEROFORM::kRounded:
      break;
  }
  return ROUNDTEXT(held(hero.*field.real));
}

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
