#pragma once
// The hero file, which the visits on every node share. Each visit keeps a copy of the
// roster in memory; every read and save of the file is a short step under the
// data-folder lock that merges that copy with the file as it is now: the heroes this
// visit holds (its own, and one it is fighting) as they are in memory, every other hero
// as the file has it. Heroes are matched by user name, never by place.

#include "store/state.h"

class TextFile;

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
