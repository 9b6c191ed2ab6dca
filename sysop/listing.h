#pragma once
// The roster as the sysop's commands print it: a table for a person, JSON for a script.
// Every text of the hero file goes out in UTF-8, its control codes as pictures in a table
// and escaped in JSON, so nothing a caller or a hand edit put in a name acts on a terminal.

#include <ostream>

// Every hero of the roster in memory: place, names, numbers, state, and whether it is in
// a visit on some node now.
void LISTHEROES(std::ostream& OUT, bool JSON);
// Every field of hero I with its meaning.
void SHOWHERO(int I, std::ostream& OUT, bool JSON);
