// stormhallow-league FOLDER COMMAND: a game folder's part in a league of boards.
#include <iostream>

#include "league/command.h"
#include "publish/bulletins.h"

int main(int argc, char** argv) {
  PUBLISHSAVES();
  return LEAGUECOMMAND(argc, argv, std::cout, std::cerr);
}
