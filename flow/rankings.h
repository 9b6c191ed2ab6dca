#pragma once
// The hero rankings.

void PLAYERLIST();
// Hero N's entry, on a line of its own: the rank, the name filled out with dots to 30
// characters, then level, wins, losses and whether it was slain. The line before is ended
// first; this one ends with a blank, and the caller's stop key sets ABORT.
void SHOWRANK(int N);
