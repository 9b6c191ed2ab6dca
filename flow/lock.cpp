#include "flow/lock.h"

#include <string>

#include "kit/console.h"
#include "kit/crt.h"
#include "kit/door.h"
#include "kit/text.h"
#include "store/locks.h"
#include "store/state.h"

namespace {
// Long enough for a visit whose line dropped to end before its caller calls back.
constexpr int kWaitSeconds = 10;

// Keys typed while waiting count for nothing: read and thrown away, not left for later.
void WAITASECOND() {
  if (CRT->NKEYPRESSED(1000)) {
    while (!EMPTY() && !HANGUP) {
      unsigned char ignored = 0;
      NUGETKEY(ignored);
    }
  }
}

void SHOWNOW() {
  CRT->NDONOW(true);
  UPDATETHESCREEN();
}
}  // namespace

void LOCKHERO() {
  if (TAKEHERO(NAME)) {
    return;
  }
  ANSIC(3);
  PRINT("Your hero walks the streets of Esmor on another line; please wait a moment.");
  for (int left = kWaitSeconds; left > 0 && !HANGUP; --left) {
    PROMPT("\rWaiting for your hero to come back: " + PADL(std::to_string(left), 2) + " ");
    SHOWNOW();
    WAITASECOND();
    if (TAKEHERO(NAME)) {
      NL();
      return;
    }
  }
  NL();
  PRINT("Your hero is still in Esmor on another line. Please come back later.");
  SHOWNOW();
  RETURN();
}
