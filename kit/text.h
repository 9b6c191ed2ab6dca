#pragma once
// Date and number texts: today's date as the day file keeps it, typed numbers, and the
// three number forms of messages and files (one routine each, used everywhere).

#include <string>
#include <string_view>

// Today's local date as MM/DD/YY.
std::string DATE();
// Now, local time in ISO 8601 with the offset from UTC: 2026-12-13T01:18:13+01:00.
std::string MADEAT();
// The two-character form of a number text.
std::string TCH(std::string_view I);
// The whole number at the start of a typed text, forgiving trailing rubbish; its low 16 bits.
int VALUE(std::string_view I);

// Round: to the nearest whole number, an exact half to the even neighbour; as a real, as
// an int (held within its range) and as text.
double ROUND(double x);
int ROUNDED(double x);
std::string ROUNDTEXT(double x);
// Whole number: written without decimals, an exact half away from zero.
std::string WHOLE(double x);
// Width w: padded on the left with blanks to at least w characters, never cut.
std::string PADL(std::string_view text, int w);
// Filled out on the right with `fill` to at least w characters, never cut.
std::string PADR(std::string_view text, int w, char fill = ' ');
// Two names alike but for the case of their letters A to Z.
bool SAMEINANYCASE(std::string_view a, std::string_view b);
