// stormhallow-scores FOLDER [--print FORMAT]: the game's score bulletins, now.
#include "publish/scores.h"

int main(int argc, char** argv) {
  return SCORESCOMMAND({argv + 1, argv + argc});
}
