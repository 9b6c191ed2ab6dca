#pragma once
// The news bulletin that callers read and replace.

// What the news shows after the board's own: nothing until a program's entry sets it (a
// visit in a league of boards shows the other boards' news).
extern void (*MORENEWS)();
// The news as callers read it: the board's own, then MORENEWS.
void SHOWNEWS();
void BULLETIN();
// Replaces the news with the four lines of BLT, as a caller's entry does.
void SAVEBULLETIN();
