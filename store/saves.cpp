#include "store/saves.h"

#include <unistd.h>

#include "kit/door.h"
#include "kit/textfile.h"
#include "publish/bulletins.h"
#include "store/locks.h"

std::vector<std::string> SAVEDFILES() {
  return {DATAPATH + "characte.hlw", DATAPATH + "characte.bak", DATAPATH + "date.hlw",
          DATAPATH + "record.hlw", GFILESPATH + "bullet.hlw"};
}

void CLEARTEMPORARIES() {
  FolderLock lock;
  std::vector<std::string> files = SAVEDFILES();
  for (BulletinFormat format : kBulletinFormats) {
    files.push_back(BULLETINPATH(format));
  }
  for (const std::string& file : files) {
    ::unlink(TEMPORARYFILE(file).c_str());
  }
}
