#pragma once
// The roster's own order and entry: heroes ranked by experience, and each hero's line as
// the rankings, the hero fights and the bulletins show it.

#include <array>
#include <string>
#include <string_view>

#include "store/state.h"

// Ranks heroes 1 to COUNT by experience, highest first, as the rankings show them; FOLLOW,
// the place of one hero, follows it.
void RANKBYEXPERIENCE(TABLE<PLAYERTYPE, MAXPLAYERS>& HEROES, int COUNT, int& FOLLOW);

// One part of an entry as the rankings show it: its ANSIC colour and its text.
struct RANKPART {
  int COLOUR;
  std::string TEXT;
};
// The entry of HERO at rank N in its three parts: rank, name filled out with dots to 30
// characters, then level, wins, losses and whether it was slain.
std::array<RANKPART, 3> RANKPARTS(int N, const PLAYERTYPE& HERO);

// Hero N's entry, on a line of its own. The line before is ended first; this one ends
// with a blank, and the caller's stop key sets ABORT.
void SHOWRANK(int N);
// The entry of HERO at rank N as SHOWRANK shows it, with AFTER at its end (a league's
// rankings add the hero's board).
void SHOWENTRY(int N, const PLAYERTYPE& HERO, std::string_view AFTER);
