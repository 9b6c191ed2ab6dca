#pragma once
// stormhallow-balance: the balance report of a game folder's own data, as tables and, on
// request, as charts.

#include <ostream>
#include <string>
#include <vector>

extern const char* const BALANCEUSAGE;

// Runs one command line (without the program's name); a progress line goes to ERR when
// PROGRESSLINE. Exit status 0 with the report written, 2 for a command line not understood,
// a folder that is not playable or a chart that cannot be written.
int BALANCECOMMAND(const std::vector<std::string>& ARGS, std::ostream& OUT, std::ostream& ERR,
                   bool PROGRESSLINE);
