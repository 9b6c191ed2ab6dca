#include "store/saved.h"

SaveListener* SAVELISTENER = nullptr;

void ANNOUNCESAVE(unsigned PARTS) {
  if (SAVELISTENER != nullptr) {
    SAVELISTENER->saved(PARTS);
  }
}
