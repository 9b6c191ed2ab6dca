#pragma once
// A game folder as a whole, from the shell: a new one made from the installed demo game,
// and a backup of a game's data taken while callers play.

#include <sys/types.h>

#include <string>
#include <vector>

// A file of a game folder as it was read: its path in the folder, its text, its
// permissions.
struct GAMEFILE {
  std::string PATH;  // "data/characte.hlw"
  std::string TEXT;
  mode_t MODE;
};

// The installed demo game, a folder holding data/ and text/: found from the program's own
// place, as the game finds its terminal description, else where it was installed; empty
// when there is none.
std::string DEMOFOLDER();
// The files that bring a game back, read from the game folder FOLDER: every file of data/
// but the hero lock file and temporaries, the screens and the news of text/, and
// league.ini with the league's own files (its state, its sequence and its key). Hold the
// data folder meanwhile for a copy of one moment.
std::vector<GAMEFILE> GAMEFILES(const std::string& FOLDER);
// Writes FILES into the folder TO, never over a file that is there, each with its
// permissions and owned like the folder it goes into. A failure is fatal, naming the file.
void WRITEGAME(const std::vector<GAMEFILE>& FILES, const std::string& TO);
// Makes a new folder for a backup in PLACE, named by the clock's date and time
// (PLACE/stormhallow-2026-12-13T0712, with -2, -3... when that is taken), owned like the
// current folder, the game folder; gives its path.
std::string DATEDFOLDER(const std::string& PLACE);
