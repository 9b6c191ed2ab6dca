#pragma once
// The score bulletins: the rankings, the news and the day's fights in the game folder's
// bulletins/ for the board's menus and its web site, rewritten after every save.

#include <string>
#include <vector>

#include "league/config.h"
#include "league/state.h"
#include "publish/render.h"

// Has every save this program makes write the bulletins: set at the entry of each program
// that publishes the game.
void PUBLISHSAVES();
// Writes bulletins/scores.{ans,asc,html,json} from the game as saved, holding the data
// folder (a hold already taken is shared). A bulletin whose content is unchanged, the
// time it was made aside, is left as it is. Never fatal: what cannot be written is one
// line in the sysop log, or on standard error outside a visit, and the rest goes on.
void WRITEBULLETINS();
// The same, telling whether every bulletin is now current.
bool PUBLISHBULLETINS();
// Where the bulletin of this format is written, in the game folder.
std::string BULLETINPATH(BulletinFormat format);
// The game as saved, read with the data folder held; a fault in a data file is fatal.
SCOREBOARD READSCOREBOARD();
// The league's part of the bulletins, from this board's heroes in BOARD and what the OTHERS
// told: nothing before another board has told of itself (it would only repeat the board's
// own); then the LEAGUEBEST best heroes of the league and each board's best hero.
void LEAGUEPART(SCOREBOARD& BOARD, const LEAGUECONFIG& LEAGUE,
                const std::vector<LEAGUEBOARD>& OTHERS);
