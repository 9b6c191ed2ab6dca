// stormhallow-balance FOLDER [OPTIONS]: the balance report of a game folder's data.
#include <unistd.h>

#include <iostream>

#include "sysop/balance_command.h"

int main(int argc, char** argv) {
  return BALANCECOMMAND({argv + 1, argv + argc}, std::cout, std::cerr,
                        ::isatty(STDERR_FILENO) == 1);
}
