#include "flow/lock.h"

#include <string>

#include "kit/console.h"
#include "kit/crt.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/text.h"
#include "store/locks.h"
#include "store/state.h"

namespace {
// Long enough for a visit whose line dropped to end before its caller calls back.
constexpr int kWaitSeconds = 10;

// Keys typed while waiting count for nothing: read and thrown away, not left for later.
void discardKeys() {
  while (!EMPTY() && !HANGUP) {
    unsigned char ignored = 0;
    NUGETKEY(ignored);
  }
}

void showNow() {
  CRT->NDONOW(true);
  UPDATETHESCREEN();
}

// The hero taken the moment the other visit gives it back, with a countdown meanwhile;
// false when the caller hung up or the time ran out.
bool waitForHero() {
  for (int left = kWaitSeconds; left > 0 && !HANGUP; --left) {
    PROMPT("\rWaiting for your hero to come back: " + PADL(std::to_string(left), 2) + " ");
    showNow();
    const bool taken = TAKEHERO(NAME, 1000);
    discardKeys();
    if (taken) {
      NL();
      return true;
    }
  }
  NL();
  return false;
}
}  // namespace

void LOCKHERO() {
  if (TAKEHERO(NAME)) {
    return;
  }
  ANSIC(3);
  PRINT("Your hero walks the streets of Esmor on another line; please wait a moment.");
  if (waitForHero()) {
    return;
  }
  PRINT("Your hero is still in Esmor on another line. Please come back later.");
  showNow();
  RETURN();
}
