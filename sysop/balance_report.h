#pragma once
// The balance report as text: the two tables of the README, and a warning wherever the
// data make the game unplayable.

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "sysop/balance.h"

struct BALANCETABLE {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// What was played, so that two reports can be told apart, in two parts: "Game folder
// /srv/game" and "careers 25, seed 5489". Each output adds when it was made.
std::array<std::string, 2> BALANCEABOUT(const BALANCE& BAL);
// Days of play to reach each level: the median, and how many heroes reached it.
BALANCETABLE LEVELTABLE(const BALANCE& BAL);
// How fights end for each level band in each area, with the experience and Steel won.
BALANCETABLE FIGHTTABLE(const BALANCE& BAL);
// What a sysop must hear: an area no hero wins a fight in at any level band, and the levels
// no hero reaches in a year of play.
std::vector<std::string> BALANCEWARNINGS(const BALANCE& BAL);
// The median day a level is reached: half the careers that reached it were there by then.
int MEDIANDAY(const std::vector<int>& DAYS);
// The share of a band's fights, in percent.
double SHARE(long PART, const BANDTALLY& T);
// What was played, both tables in Markdown, then the warnings.
void WRITEBALANCE(const BALANCE& BAL, std::ostream& OUT);
