#pragma once
// stormhallow-league FOLDER COMMAND: a game folder's part in a league of boards.

#include <ostream>

// Runs the command line ARGV; gives the exit status: 0 done, 1 refused or not done,
// 2 bad usage or configuration. What it did goes to OUT, faults to ERR.
int LEAGUECOMMAND(int ARGC, const char* const* ARGV, std::ostream& OUT, std::ostream& ERR);
