#pragma once
// The daily check: the roster ranked by experience and the game day renewed.

#include <string>

#include "store/state.h"

void CHECKDAY();
// Ranks heroes 1 to COUNT by experience, highest first, as the rankings show them; FOLLOW,
// the place of one hero, follows it.
void RANKBYEXPERIENCE(TABLE<PLAYERTYPE, MAXPLAYERS>& HEROES, int COUNT, int& FOLLOW);
// The last game day as the day file's first line holds it; a missing file is fatal.
std::string READDAY();
