#pragma once
// The league in a visit, when the game folder plays in one: the rankings of every board's
// heroes, the other boards' news and the menu's line. Without a league each does nothing.

#include <string_view>

// The command key of the league's rankings, "I", when the game folder plays in a league;
// else nothing.
std::string_view LEAGUEKEYS();
// At the start of a visit: a league.ini with faults leaves the visit without the league,
// and the sysop log tells it once.
void LEAGUESTART();
void LEAGUERANKINGS();
// The other boards' news, each under its board's name.
void LEAGUENEWS();
// The menu's line for the league's rankings.
void LEAGUEMENU();
