#include "store/daily.h"

#include <string>

#include "kit/crt.h"
#include "kit/door.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/ranks.h"
#include "store/saved.h"
#include "store/state.h"

namespace {
// Every hero of the file gets the reset, also those in a visit elsewhere: their visits
// see the new day at their next save. The day is marked done last, once the reset is
// saved: a visit that dies on the way leaves the day to be begun again, and doing it
// twice gives the same roster.
void newDay(const std::string& today) {
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    PLAYER[i].FLIGHTS = 3;
    PLAYER[i].STATUS = 0;
  }
  WRITEROSTER();
  SAVEFILE(DATAPATH + "record.hlw", "0\n");
  SAVEFILE(DATAPATH + "date.hlw", today + "\n");
  ROSTERDAY = today;
  ANNOUNCESAVE(kSavedRoster | kSavedFights | kSavedDay);
}
}  // namespace

std::string READDAY() {
  TextFile day;
  day.openOrDie(DATAPATH + "date.hlw");
  return day.readLine(STRTMAX);
}

void CHECKDAY() {
  FolderLock lock;
  MERGEROSTER();
  RANKBYEXPERIENCE(PLAYER, NUMBER_OF_PLAYERS, B);
  const std::string today = DATE();
  ROSTERDAY = READDAY();
  if (*ROSTERDAY != today) {
    newDay(today);
  }
}
