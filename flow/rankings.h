#pragma once
// The hero rankings.

#include <array>
#include <string>
#include <string_view>

#include "store/state.h"

void PLAYERLIST();
// Hero N's entry, on a line of its own: the rank, the name filled out with dots to 30
// characters, then level, wins, losses and whether it was slain. The line before is ended
// first; this one ends with a blank, and the caller's stop key sets ABORT.
void SHOWRANK(int N);
// The entry of HERO at rank N as SHOWRANK shows it, with AFTER at its end (a league's
// rankings add the hero's board).
void SHOWENTRY(int N, const PLAYERTYPE& HERO, std::string_view AFTER);

// One part of an entry as the rankings show it: its ANSIC colour and its text.
struct RANKPART {
  int COLOUR;
  std::string TEXT;
};
// The entry of HERO at rank N in its three parts: rank, name and figures. The score
// bulletins show the same entries.
std::array<RANKPART, 3> RANKPARTS(int N, const PLAYERTYPE& HERO);
