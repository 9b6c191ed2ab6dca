#include "store/daily.h"

#include <string>
#include <utility>

#include "kit/crt.h"
#include "kit/door.h"
#include "kit/text.h"
#include "kit/textfile.h"
#include "publish/bulletins.h"
#include "store/herofile.h"
#include "store/locks.h"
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
  WRITEBULLETINS();
}
}  // namespace

// An exchange sort, not a stable one: heroes of equal experience may change places,
// and the rankings have always shown them in the order it leaves.
void RANKBYEXPERIENCE(TABLE<PLAYERTYPE, MAXPLAYERS>& HEROES, int COUNT, int& FOLLOW) {
  for (int i = 1; i <= COUNT - 1; ++i) {
    for (int j = i + 1; j <= COUNT; ++j) {
      if (HEROES[j].EXPERIENCE > HEROES[i].EXPERIENCE) {
        if (j == FOLLOW) {
          FOLLOW = i;
        } else if (i == FOLLOW) {
          FOLLOW = j;
        }
        std::swap(HEROES[i], HEROES[j]);
      }
    }
  }
}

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
