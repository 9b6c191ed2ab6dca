#pragma once
// The balance report drawn: the days of play to reach each level (the median hero as a
// line, the fastest to the slowest as a band), and how fights end in each area at each
// level band (stacked bars). Plain SVG written here, with nothing to fetch.

#include <string>

#include "sysop/balance.h"

// Both charts, one under the other, and the warnings, as one SVG picture.
std::string BALANCESVG(const BALANCE& BAL);
// One page with both charts, both tables and the warnings.
std::string BALANCEHTML(const BALANCE& BAL);
