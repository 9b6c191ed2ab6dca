#include "store/saves.h"

#include <unistd.h>

#include "kit/door.h"
#include "kit/textfile.h"
#include "store/locks.h"
#include "store/saved.h"

std::vector<std::string> SAVEDFILES() {
  return {DATAPATH + "characte.hlw", DATAPATH + "characte.bak", DATAPATH + "date.hlw",
          DATAPATH + "record.hlw", GFILESPATH + "bullet.hlw"};
}

void CLEARTEMPORARIES() {
  FolderLock lock;
  std::vector<std::string> files = SAVEDFILES();
  if (SAVELISTENER != nullptr) {
    for (const std::string& file : SAVELISTENER->ownFiles()) {
      files.push_back(file);
    }
  }
  for (const std::string& file : files) {
    ::unlink(TEMPORARYFILE(file).c_str());
  }
}
