// stormhallow-sysop FOLDER COMMAND [ARGUMENTS]: the sysop's commands on a game folder.
#include <unistd.h>

#include <iostream>

#include "publish/bulletins.h"
#include "sysop/commands.h"

int main(int argc, char** argv) {
  PUBLISHSAVES();
  return SYSOP({argv + 1, argv + argc},
               {std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1});
}
