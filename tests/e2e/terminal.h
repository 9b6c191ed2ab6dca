#pragma once
// The real game in a pseudo-terminal of 80 x 25, read through libvterm: a caller's screen
// of cells with characters and colours, keys and signals sent, the exit status read.
// A check of the screen waits for the very text it asserts, or for the prompt drawn after
// it: the game's output arrives in pieces, and a slow machine makes the pieces show. Keys
// are sent only where the game waits for them: keys typed ahead into a display stop it.

#include <functional>
#include <string>
#include <vector>

#include "tests/pty/pty_program.h"

// A terminal colour as the PC number the game uses (0 black, 1 blue ... 4 red ... 15 white).
int pcColour(int terminal);
// The foreground a caller sees: a bright one on an 8-colour terminal is bold.
int seenColour(const TermCell& c);

class PtyTerminal : public PtyProgram {
 public:
  PtyTerminal() : PtyProgram(true) {}
  ~PtyTerminal() override;
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // The program to run: the game of this build unless a test installed another.
  std::string binary = STORMHALLOW_BIN;
  // Standard input from a pipe instead of the terminal: keys sent go down the pipe, and
  // closeInput ends it.
  bool inputFromPipe = false;
  // A limit on the size of the files the game writes, in bytes (-1: none), as ulimit -f
  // sets it.
  long fileSizeLimit = -1;
  // Runs the game as this user, with the group of the same number (a test run as root
  // meets permissions that way); -1: as the test runs.
  int user = -1;

  // Starts the game in `folder` with these arguments.
  void start(const std::string& folder, const std::vector<std::string>& args);

  // Reads the game's output until `shown` is true of it. False when the game falls silent
  // for `silenceMs` first, or ends and all it wrote has been read.
  bool waitUntil(const std::function<bool()>& shown, int silenceMs = 5000);
  // Until the screen shows `text`.
  bool waitFor(const std::string& text, int silenceMs = 5000);
  // Until the game waits for a key at one of `prompts`: the line of the cursor ends with
  // it (blanks after it aside), and the game has taken the keys sent last and sleeps in its
  // wait for more. Its index, or -1 as waitUntil.
  int waitForPrompt(const std::vector<std::string>& prompts, int silenceMs = 5000);
  bool waitForPrompt(const std::string& prompt, int silenceMs = 5000);
  // Waits for the game to wait for a key at `prompt`, then sends `keys`; false (and
  // nothing sent) when it does not come to it.
  bool answer(const std::string& prompt, const std::string& keys);
  void send(const std::string& keys);
  void closeInput();
  // Writes to the pipe that is standard input (inputFromPipe).
  void sendInput(const std::string& bytes);
  // Waits at most `timeoutMs` for the game to end and reads all it wrote; its exit status,
  // or -1 if it did not end, or 128 + the signal that ended it.
  int waitExit(int timeoutMs = 5000);
  // Reads as a board does, which stops reading the moment the game has ended: every 50 ms
  // it looks whether the game is still there, and if so reads what has come. The exit
  // status as waitExit gives it.
  int waitExitLikeABoard(int timeoutMs = 10000);

 private:
  // How often the game has gone to sleep so far; -1 once it has ended.
  long sleeps() const;
  double timeLimitAt(const std::string& address) const;
  bool asleepInKeyWait() const;
  // The game waits for a key and all it wrote before is on the screen.
  bool atKeyWait();

  int inputPipe_ = -1;
  // sleeps() when keys were last sent.
  long sleepsAtSend_ = -1;
};
