#pragma once
// One visit at a time: every visit rewrites the whole roster, so two at once would lose
// the changes of the one that leaves first.

// Takes the game for this visit, waiting a while if another visit holds it; a caller
// who hangs up meanwhile, or who waits in vain, ends the visit without writing a file.
void LOCKGAME();
// Takes the exclusive lock on fd, which another visit holds, the moment it is given back,
// showing the caller a countdown of 30 seconds meanwhile; false when the caller hung up
// or the time ran out. Any lock a visit has to wait for is waited for this way.
bool WAITFORLOCK(int fd);
// Gives the game back; the end of the process does the same, however it ends.
void UNLOCKGAME();
