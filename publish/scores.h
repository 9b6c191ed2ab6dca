#pragma once
// The stormhallow-scores command: the score bulletins of a game folder written now, or
// one of them printed.

#include <string>
#include <vector>

// Runs the command with its arguments (the program's name not among them); the exit
// status: 0 done, 1 a bulletin or a data file failed, 2 a wrong command line.
int SCORESCOMMAND(const std::vector<std::string>& ARGS);
