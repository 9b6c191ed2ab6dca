#include "flow/reroll.h"

#include "kit/door.h"
#include "kit/textfile.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/saved.h"

bool REROLLGAME(const std::function<void(std::string_view)>& SAY) {
  FolderLock lock;
  if (OTHERVISITS()) {
    SAY("Other heroes walk the streets of Esmor just now; the game is not re-rolled.");
    return false;
  }
  EMPTYROSTER();
  SAY("Character Sheets RE-ROLLED");
  SAVEFILE(DATAPATH + "record.hlw", "0\n");
  SAY("Fight Records Re-initialized");
  SAY("Bulletin Re-initiazled");
  SAVEFILE(GFILESPATH + "bullet.hlw", "");
  ANNOUNCESAVE(kSavedRoster | kSavedFights | kSavedNews);
  return true;
}
