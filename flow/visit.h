#pragma once
// The main program of a visit: start-up, login, the command loop and the end.

// Runs the visit; it never returns: every end throws to the program entry (kit/ending.h).
[[noreturn]] void MAINPROGRAM();
