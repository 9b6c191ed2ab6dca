// stormhallow-check [FOLDER]: is this game folder fit to play?
#include <iostream>

#include "flow/check.h"

int main(int argc, char** argv) {
  return CHECKCOMMAND({argv + 1, argv + argc}, std::cout, std::cerr);
}
