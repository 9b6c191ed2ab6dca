#pragma once
// The files a visit rewrites, and what a save cut short leaves beside them.

#include <string>
#include <vector>

// Every file of the game folder that a save replaces.
std::vector<std::string> SAVEDFILES();
// Removes the temporary files that saves killed part way left in the game folder, those
// of the save listener's files too, with the data folder held: a save going on in another
// visit must never lose its file.
void CLEARTEMPORARIES();
