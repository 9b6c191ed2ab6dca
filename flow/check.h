#pragma once
// The installation checker: every data and screen file of a game folder read with the
// game's own readers, and every problem found reported at once.

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The screen files of text/ that the game shows, the news among them.
inline constexpr std::array<std::string_view, 5> SCREENFILES = {"menu.hlw", "docs.hlw", "plug.hlw",
                                                                "guards.hlw", "bullet.hlw"};

// Checks the game folder FOLDER (holding data/ and text/) and writes one line per problem
// to OUT, each naming the file, the line and what was expected, then a verdict. Errors
// would stop or harm a visit; warnings are for what plays, but not as the sysop may have
// meant. Gives 0 when the folder is playable (no errors), 1 when not. Replaces the game
// state and the folder prefixes.
int CHECKFOLDER(const std::string& FOLDER, std::ostream& OUT);

// stormhallow-check [FOLDER]: the checker's command line (without the program's name);
// gives the exit status: 0 playable, 1 not, 2 a command line it does not understand.
int CHECKCOMMAND(const std::vector<std::string>& ARGS, std::ostream& OUT, std::ostream& ERR);
