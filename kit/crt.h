#pragma once
// Console input and output: the only road between the game and the caller's terminal.

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

// A message or input line: longer texts are cut to their first 240 characters.
using STRT = std::string;
constexpr std::size_t STRTMAX = 240;
std::string_view CUTSTRT(std::string_view text);

// The caller is gone: set by the hang-up signal, the inactivity rule of line input and the
// idle limit. Never cleared: a signal in the first moments of start-up counts like any other.
extern volatile std::sig_atomic_t HANGUP;

// The sysop's limit on a silent line (--idle), in seconds; 0: none. A key wait that lasts
// that long ends the visit as a hang-up does, with a line in the sysop log.
extern int IDLESECONDS;

// Output.
// The colours an ANSIC code sets; none for a code outside the table, which changes nothing.
struct ColourPair {
  int fore;
  int back;
};
std::optional<ColourPair> ANSICOLOURS(int C);
void ANSIC(int C);
void PROMPT(std::string_view I);
void PRINT(std::string_view I);
void NL();
void PRT(std::string_view I);
void YNQ(std::string_view I);
void CLS();

// Input.
void GETKEY(unsigned char& C);
void NUGETKEY(unsigned char& C);
bool EMPTY();
void PAUSESCR();
bool YN();
void ONEK(unsigned char& C, std::string_view CH);
void INPUT1(std::string& I, int ML, bool TF);
void INPUT(std::string& I, int ML);
void INPUTL(std::string& I, int ML);
void WKEY(bool& ABORT, bool& NEXT);

// Hang-up.
void HUPHandler(int SIGNUM);
void CHECKHANGUP();

// Screen update and time.
void UPDATETHESCREEN();
double TIMER();

// Upper-cases a to z only.
unsigned char UPCASE(unsigned char c);
