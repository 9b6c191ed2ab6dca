#pragma once
// A save tells whoever listens: the programs that publish the game (the score bulletins)
// set a listener at their entry; those that set none (the checker, the balance report's
// bots) publish nothing.

#include <string>
#include <vector>

// What a save replaced, as a set.
enum SAVEDPART : unsigned {
  kSavedRoster = 1u << 0,
  kSavedNews = 1u << 1,
  kSavedFights = 1u << 2,
  kSavedDay = 1u << 3,
  kSavedLeague = 1u << 4,  // the league's state, from the other boards
};

class SaveListener {
 public:
  virtual ~SaveListener() = default;
  // After the files of PARTS are saved, with the data folder still held.
  virtual void saved(unsigned parts) = 0;
  // The files it replaces in the game folder, whose temporaries a visit clears.
  virtual std::vector<std::string> ownFiles() = 0;
};

// None until a program's entry sets one.
extern SaveListener* SAVELISTENER;

// Tells the listener, if any, that the files of PARTS were saved.
void ANNOUNCESAVE(unsigned PARTS);
