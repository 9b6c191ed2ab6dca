// stormhallow-scores FOLDER [--print FORMAT]: the game's score bulletins, now.
#include "publish/bulletins.h"
#include "publish/scores.h"

int main(int argc, char** argv) {
  PUBLISHSAVES();
  return SCORESCOMMAND({argv + 1, argv + argc});
}
