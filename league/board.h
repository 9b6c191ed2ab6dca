#pragma once
// What this board tells the league of itself.

#include <vector>

#include "league/packet.h"
#include "store/state.h"

// These heroes as the league tells them, best first by experience.
std::vector<LEAGUEHERO> LEAGUEHEROES(const std::vector<PLAYERTYPE>& HEROES);
// The heroes of the roster in memory, so.
std::vector<LEAGUEHERO> ROSTERHEROES();
// This board now, from its files (the data folder held for the reading): its heroes best
// first, its news and the day's fight records, its game day.
BOARDSTATE THISBOARD(int BOARD);
