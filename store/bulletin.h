#pragma once
// The news bulletin that callers read and replace.

void BULLETIN();
// Replaces the news with the four lines of BLT, as a caller's entry does.
void SAVEBULLETIN();
