#include "store/bulletin.h"

#include <string>

#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/textfile.h"
#include "store/locks.h"
#include "store/saved.h"
#include "store/state.h"

namespace {
std::string bulletinFile() {
  return GFILESPATH + "bullet.hlw";
}
}  // namespace

void (*MORENEWS)() = nullptr;

void SHOWNEWS() {
  PRINTFILE(bulletinFile());
  if (MORENEWS != nullptr) {
    MORENEWS();
  }
}

void BULLETIN() {
  CLS();
  SHOWNEWS();
  NL();
  YNQ("Do you wish to enter a News Bulletin? ");
  if (!YN()) {
    return;
  }
  NL();
  for (int n = 1; n <= 4; ++n) {
    PRT(std::to_string(n) + "> ");
    INPUTL(BLT[n], static_cast<int>(CRYMAX));
  }
  NL();
  YNQ("Is the bulletin correct? ");
  if (!YN()) {
    return;
  }
  PRINT("Saving Bulletin...");
  SAVEBULLETIN();
}

void SAVEBULLETIN() {
  std::string text;
  for (int n = 1; n <= 4; ++n) {
    text += BLT[n] + "\n";
  }
  // The newest bulletin replaces the old one whole, but two at once must not mix.
  FolderLock lock;
  SAVEFILE(bulletinFile(), text);
  ANNOUNCESAVE(kSavedNews);
}
