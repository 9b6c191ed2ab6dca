// Stormhallow: one caller's visit, started by the board with the parameter file.
#include "flow/entry.h"
#include "publish/bulletins.h"

int main(int argc, char** argv) {
  PUBLISHSAVES();
  return STORMHALLOW(argc, argv);
}
