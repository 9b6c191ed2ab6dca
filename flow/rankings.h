#pragma once
// The hero rankings.

// The roster ranked, a hero an entry, under its heading.
void PLAYERLIST();
