#include "flow/visit.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "combat/areas.h"
#include "combat/duel.h"
#include "combat/victory.h"
#include "flow/create.h"
#include "flow/lock.h"
#include "flow/rankings.h"
#include "flow/reroll.h"
#include "flow/screens.h"
#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/ending.h"
#include "kit/textfile.h"
#include "league/view.h"
#include "store/bulletin.h"
#include "store/daily.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/records.h"
#include "store/saves.h"
#include "store/state.h"
#include "store/tables.h"
#include "town/bank.h"
#include "town/clerics.h"
#include "town/gallery.h"
#include "town/sheet.h"
#include "town/shop.h"
#include "town/spy.h"
#include "town/status.h"
#include "town/training.h"

namespace {
constexpr std::string_view kCommandKeys = "QVP12345CHWLADGFRSTX+-?EZ@*#";

struct BannerLine {
  std::string_view left;
  int colour;
  std::string_view middle;
  std::string_view right;
};

constexpr BannerLine kBanner[] = {
    {"----------", 8, "   -=-=STORMHALLOW=-=-      ", "    /\\     "},
    {"\\        /", 1, "       Version 2.0          ", "    ||     "},
    {" \\      / ", 1, "                            ", "    ||     "},
    {"  \\    /  ", 2, "  Welcome To The World of   ", "    ||     "},
    {"   |  |   ", 3, "  Esmor, Where the gods     ", "    ||     "},
    {"  /    \\  ", 2, "  of good and evil battle.  ", "  \\ || /   "},
    {" /      \\ ", 3, "  Help the People Of Esmor. ", "   \\==/    "},
    {"/        \\", 1, "                            ", "    ##     "},
    {"----------", 8, "        ON WARD!!!          ", "    ##     "},
};

constexpr std::string_view kWizard[] = {
    "As you were Travelling along a Wilderness Path an   ",
    "Evil Wizard Confronted You.  When you tried to fight",
    "Him off, he cast a Spell of Instant Death Upon you.  ",
    "Instantly you were slain by the Archmage, Leaving you",
    "as nothing more than a pile of ashes.  Re-Rolled!   ",
};

void title() {
  for (const BannerLine& line : kBanner) {
    PRT(line.left);
    ANSIC(line.colour);
    PROMPT(line.middle);
    PRT(line.right);
    NL();
  }
}

void QUICKEXIT() {
  PRINT("The Gods of Esmor Disapprove of your actions!");
  RETURN();
}

// The user name is the only key: exact, and the last match wins.
void login() {
  FOUND = false;
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    if (PLAYER[i].NAME == NAME) {
      FOUND = true;
      B = i;
    }
  }
  if (FOUND) {
    return;
  }
  if (NUMBER_OF_PLAYERS >= MAXPLAYERS) {
    QUICKEXIT();
  }
  CREATE(true);
  // Its place is taken at once: another newcomer may have taken the last one meanwhile.
  if (!SAVENEWHERO()) {
    QUICKEXIT();
  }
}

// A start in a folder without a roster (the game started in the wrong folder) can play
// nothing: it leaves the folder as it found it.
void leaveNoTraceWithoutRoster() {
  struct stat roster {};
  if (::lstat((DATAPATH + "characte.hlw").c_str(), &roster) != 0 && errno == ENOENT) {
    UNDOSTART();
  }
}

void readRoster() {
  try {
    READROSTER();
  } catch (const FatalError&) {
    leaveNoTraceWithoutRoster();
    throw;
  }
}

void startVisit() {
  GONADO = true;
  VARY = SUPPLANT();
  DOG = 0;
  DOGA = false;
  for (int i = 1; i <= MAXPLAYERS; ++i) {
    PLAYER[i].DAMAGE = 0;
  }
  PLAY = true;
  TRIPS = 0;
  FOUND = false;
  NAME = THISUSER.NAME.substr(0, NAMEMAX);
}

// Counted down below 0 by visits beyond the day's three, and no further than the file
// can hold.
void USEVISIT() {
  PLAYER[B].FLIGHTS = std::max(PLAYER[B].FLIGHTS - 1, SHORTMIN);
}

// A hero with no visits left today may look around but not fight.
void takeVisit() {
  if (PLAYER[B].FLIGHTS < 1) {
    TRIPS = 12;
    DOG = 4;
  }
  USEVISIT();
}

// The same fresh start as the caller's own re-roll, and it costs a visit.
void rerollHero() {
  CREATE(false);
  USEVISIT();
}

void evilWizard() {
  if (PLAYER[B].LOSES <= 4 * (PLAYER[B].WINS + 1)) {
    return;
  }
  NL();
  for (std::string_view line : kWizard) {
    PRINT(line);
  }
  NL();
  PAUSESCR();
  rerollHero();
}

void quit() {
  YNQ("LEAVE ESMOR? Are you sure?");
  if (YN()) {
    PLAY = false;
  }
}

void version() {
  ANSIC(2);
  PRINT("This Is Stormhallow version 2.0");
  PAUSESCR();
}

void plug() {
  PRINTFILE(GFILESPATH + "plug.hlw");
}

void reroll() {
  PRINT("Please note that this will completely purge");
  PRINT("your current hero of all atributes!");
  NL();
  YNQ("Are you sure you want to REROLL your character? ");
  if (YN()) {
    rerollHero();
  }
}

void crest() {
  NL();
  ANSIC(3);
  PRINT("Your family crest has been stolen, they");
  ANSIC(3);
  PRINT("inscribe a new one with the name...");
  PROMPT(">");
  std::string UGH;
  INPUT(UGH, static_cast<int>(NAMEMAX));
  NL();
  YNQ("Are you sure?");
  if (!UGH.empty() && YN()) {
    PLAYER[B].PSEUDO = UGH;
  }
}

// The menu, and the league's line under it when the game plays in one.
void menu() {
  MENUIT();
  LEAGUEMENU();
}

void battleCry() {
  VIC();
  PLAYER[B].GASPD = UGH3;
}

void rerollGame() {
  if (!SO) {
    return;
  }
  NL();
  YNQ("Are you sure you want to re-roll the game? ");
  if (!YN()) {
    return;
  }
  if (!REROLLGAME([](std::string_view line) { PRINT(line); })) {
    return;
  }
  PLAY = false;
  GONADO = false;
}

struct Command {
  unsigned char key;
  void (*run)();
};

constexpr Command kCommands[] = {
    {'Q', quit},        {'V', version},      {'P', plug},      {'1', AFIGHT},         {'2', BFIGHT},
    {'3', CFIGHT},      {'4', DFIGHT},       {'5', EFIGHT},    {'C', CHSTATS},        {'H', HEAL},
    {'W', WEAPONSHOP},  {'L', LEVELUPDATE},  {'A', DOGGIE},    {'D', DOCS},           {'G', GAMBLE},
    {'F', LISTPLAYERS}, {'R', PLAYERLIST},   {'S', STATSHOW},  {'T', TRAINING},       {'X', reroll},
    {'+', DEPOBANK},    {'-', WITHDRAWBANK}, {'?', menu},      {'E', BULLETIN},       {'Z', SPY},
    {'@', rerollGame},  {'*', crest},        {'#', battleCry}, {'I', LEAGUERANKINGS},
};

void runCommand(unsigned char OPTY) {
  for (const Command& command : kCommands) {
    if (command.key == OPTY) {
      command.run();
      return;
    }
  }
}

void commandLoop() {
  const std::string keys = std::string(kCommandKeys) + std::string(LEAGUEKEYS());
  do {
    LEVELUPDATE();
    VARY2 = 1;
    evilWizard();
    NL();
    NL();
    ANSIC(4);
    PROMPT("Command (?): ");
    unsigned char OPTY = 0;
    ONEK(OPTY, keys);
    runCommand(OPTY);
  } while (PLAY && GONADO && !HANGUP);
}
}  // namespace

void MAINPROGRAM() {
  MORENEWS = LEAGUENEWS;
  IPORT();
  startVisit();
  LEAGUESTART();
  LOCKHERO();
  CLEARTEMPORARIES();
  CLS();
  NL();
  NL();
  CREDITS();
  CLS();
  title();
  NL();
  PRINT("News Bulletin:");
  NL();
  SHOWNEWS();
  if (HANGUP) {
    leaveNoTraceWithoutRoster();
    RETURN();
  }
  readRoster();
  login();
  if (PLAYER[B].STATUS == 1) {
    NL();
    ANSIC(3);
    PRINT("A defeat was lead over you by " + PLAYER[B].KILLER + ".");
  }
  CHECKDAY();
  takeVisit();
  NL();
  PAUSESCR();
  CLS();
  LOADTABLES();
  ANSIC(4);
  PLAYER[B].STATUS = 0;
  VARY2 = 1;
  if (HANGUP) {
    LEAVE();
  }
  STATSHOW();
  PLAY = true;
  commandLoop();
  SYSOPLOG("#*#*# " + THISUSER.NAME + " Played Stormhallow.");
  if (GONADO) {
    LEAVE();
  }
  RETURN();
}
