// stormhallow-league FOLDER COMMAND: a game folder's part in a league of boards.
#include <iostream>

#include "league/command.h"

int main(int argc, char** argv) {
  return LEAGUECOMMAND(argc, argv, std::cout, std::cerr);
}
