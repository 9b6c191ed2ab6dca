#pragma once
// The caller's real terminal, through ncurses: colours, raw keys, deferred update,
// and the terminal given back on every way out.

#include <deque>
#include <optional>
#include <string>

#include "kit/console.h"
#include "kit/cp437.h"
#include "kit/keys.h"

class CursesConsole : public Console {
 public:
  // Sets up the terminal, with the PC characters sent in this character set (by default
  // utf8 in a UTF-8 locale, cp437 otherwise).
  explicit CursesConsole(std::optional<Charset> charset);
  ~CursesConsole() override;
  CursesConsole(const CursesConsole&) = delete;
  CursesConsole& operator=(const CursesConsole&) = delete;

  void WRITE(unsigned char ch) override;
  void TEXTCOLOR(int c) override;
  void TEXTBACKGROUND(int b) override;
  void NORMVIDEO() override;
  int WHEREX() override;
  void CLRSCR() override;
  unsigned char READKEY() override;
  bool NKEYPRESSED(int ms) override;
  void NDONOW(bool now) override;
  void SOUND(int hz) override;
  void DONE() override;

 private:
  void applyColours();
  void update();
  bool readInput(int waitMs);
  void decode();
  void gone();

  int fore_ = 7;
  int back_ = 0;
  bool immediate_ = true;
  bool done_ = false;
  Charset charset_;
  std::string bytes_;               // read from the terminal, not yet made keys
  std::deque<unsigned char> keys_;  // keys ready for READKEY
  KeyDecoder decoder_;
  double lastPoll_ = -1;
  double shownAt_ = 0;  // when the screen was last brought up to date, or a wait ended
};

// Waits until the caller's terminal has shown everything written to it: the board stops
// reading the moment the program ends. A few seconds at most, and not at all once the
// line has hung up. The last thing the program does.
void DRAINOUTPUT();
