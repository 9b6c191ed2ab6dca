#include "store/saves.h"

#include <unistd.h>

#include "kit/door.h"
#include "kit/textfile.h"
#include "store/locks.h"

std::vector<std::string> SAVEDFILES() {
  return {DATAPATH + "characte.hlw", DATAPATH + "characte.bak", DATAPATH + "date.hlw",
          DATAPATH + "record.hlw", GFILESPATH + "bullet.hlw"};
}

void CLEARTEMPORARIES() {
  FolderLock lock;
  for (const std::string& file : SAVEDFILES()) {
    ::unlink(TEMPORARYFILE(file).c_str());
  }
}
