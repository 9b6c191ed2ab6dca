#pragma once
// One hero, one visit: callers on other nodes play at once, each with a hero of their own.

// Takes the caller's hero for this visit, waiting a while if a visit on another node has
// it, and taking it the moment that visit gives it back; a caller who hangs up meanwhile,
// or who waits in vain, ends the visit without writing a file. The end of the visit gives
// the hero back, however it ends.
void LOCKHERO();
