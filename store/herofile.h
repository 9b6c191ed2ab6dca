#pragma once
// The hero file, which the visits on every node share. Each visit keeps a copy of the
// roster in memory; every read and save of the file is a short step under the
// data-folder lock that merges that copy with the file as it is now: the heroes this
// visit holds (its own, and one it is fighting) as they are in memory, every other hero
// as the file has it. Heroes are matched by user name, never by place.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "store/state.h"

class TextFile;

// How the hero file holds a field, and so what its reader takes.
enum class HEROFORM {
  kText,     // a whole line, cut to its longest
  kShort,    // a whole number from SHORTMIN to SHORTMAX
  kItem,     // a real that rounds to an item number, 1 to MAXITEMS; written rounded
  kRounded,  // any real the file can hold, written rounded
  kWhole,    // any real the file can hold, written as a whole number
};

// One field of a hero in the hero file.
struct HEROFIELD {
  std::string_view name;  // as the hero record names it: "GOLD"
  std::string_view what;  // as the reader's messages name it: "the steel in hand"
  HEROFORM form;
  bool ownLine;                             // alone on its line; the numbers share one
  std::size_t longest = 0;                  // of a text
  std::string PLAYERTYPE::*text = nullptr;  // the member, by its form
  int PLAYERTYPE::*whole = nullptr;
  double PLAYERTYPE::*real = nullptr;
};

// Every field of a hero in the file's order. KILLER stands there only when STATUS is 1.
extern const std::array<HEROFIELD, 22> HEROFIELDS;
// Reads one field of `hero` from f as the hero file's reader does: a value the reader would
// not take is fatal, naming the field's `what`, then `of`, and the range.
void READHEROFIELD(TextFile& f, const HEROFIELD& field, PLAYERTYPE& hero, const std::string& of);
// A field of `hero` as the hero file writes it.
std::string HEROFIELDTEXT(const HEROFIELD& field, const PLAYERTYPE& hero);

// Reads the roster and its game day at start-up; any fault in the file is fatal.
void READROSTER();
// Reads the heroes of a hero file already open into entries 1 on of `heroes`, leaving the
// file just after the last hero it counts; gives their number.
int READHEROES(TextFile& f, TABLE<PLAYERTYPE, MAXPLAYERS>& heroes);
// With the data folder held: the roster in memory merged with the hero file. A held hero
// whose values belong to an older game day than the file's gets that day's visits back.
void MERGEROSTER();
// With the data folder held: writes the roster in memory over the hero file.
void WRITEROSTER();
// The roster in memory brought up to date with the hero file.
void REFRESHROSTER();
// Merges and writes the roster.
void SAVEROSTER();
// The same for the caller's new hero, which takes the next place; false, writing nothing,
// when other newcomers have filled the roster meanwhile.
[[nodiscard]] bool SAVENEWHERO();
// Saves the roster and ends the visit.
[[noreturn]] void LEAVE();
// Rewrites the hero file as an empty roster (the sysop's re-roll of the game).
void EMPTYROSTER();
