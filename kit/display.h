#pragma once
// Text display: screen files and flowing text, with colour codes, word wrap to the
// caller's screen width, and the caller's stop, skip and pause keys.

#include <string>
#include <string_view>

// The bright-mode offset of the Ctrl-A colour codes, 0 or 8; kept for the whole visit.
extern int ADDTOFORE;

// What a colour code of displayed text does: Ctrl-C or Ctrl-A (`CODE`) and the character
// after it (`ARG`). Anything else shows nothing and changes nothing.
struct ColourCode {
  enum Kind {
    kNothing,
    kAnsic,       // ANSIC(value)
    kFore,        // foreground value (0 to 7), plus ADDTOFORE
    kBright,      // ADDTOFORE becomes 8
    kNormal,      // ADDTOFORE becomes 0, then light grey on black
    kBackground,  // background value
    kCtrlA,       // one Ctrl-A character is written
  };
  Kind kind = kNothing;
  int value = 0;
};
bool ISCOLOURCODE(char c);
ColourCode COLOURCODE(char CODE, char ARG);
// The text of a line without its colour codes, as a plain text viewer should have it.
std::string PLAINTEXT(std::string_view TEXT);

void PRINTFILE(std::string_view FN);
void PFL(std::string_view FN, bool& ABORT, bool CR);
void PRINTACR(std::string_view I, bool& ABORT, bool& NEXT);
void PRINTA(std::string_view I, bool& ABORT, bool& NEXT);
void PRINTA1(std::string_view I, bool& ABORT, bool& NEXT);
