#pragma once
// Visit start-up from the parameter file the host hands over, the working folders,
// and the sysop log.

#include <cstdio>
#include <string>
#include <string_view>

enum USEROPTION { ALERT = 1, SMW = 2, NOMAIL = 4 };

struct USERREC {
  std::string NAME;      // 25
  std::string REALNAME;  // 14
  std::string LASTON;    // 10
  unsigned char LINELEN = 80;
  unsigned char PAGELEN = 25;
  unsigned char SL = 0;
  unsigned char AGE = 0;
  char SEX = ' ';
  std::string CALLSIGN;  // 8
  double GOLD = 0;
  unsigned OPTION = 0;  // set of USEROPTION; never filled
};

extern USERREC THISUSER;
extern int USERNUM;
extern bool CS, SO, OKANSI, INCOM;
extern double TIMELEFT, TIMEON;
extern std::string GFILESPATH, DATAPATH, SYSOPFFN;
extern std::FILE* SYSOPF;

// The parameter file named on the command line; empty: its lines are in PARAMLINES.
extern std::string PARAMFN;
// The lines of the parameter file read from standard input (READPARAMLINES).
extern std::string PARAMLINES;

// The 19 lines of a parameter file for a local visit of the caller NAME, the sysop or not,
// on a screen of 80 columns with colour, logged in text/sysop.log.
std::string LOCALPARAMLINES(const std::string& NAME, bool SYSOP);
// Reads the 19 lines of a parameter file from standard input and nothing after them,
// which is left for the visit; less at the end of the input or a hang-up.
std::string READPARAMLINES();

void IPORT();
// Opens the sysop log SYSOPFFN as SYSOPF for appending, making it, owned like its folder,
// when it is not there; false when it can be neither. MADE tells whether it was made.
bool OPENLOG(bool* MADE = nullptr);
void SYSOPLOG(std::string_view I);
void SL1(std::string_view I);
bool DIREXIST(const std::string& ST_DIR);
// Closes the sysop log if it is open; every end of the program calls it.
void CLOSELOG();
// Notes a file or folder that this start made in the game folder (the working folders,
// the sysop log, the hero lock file).
void STARTMADE(const std::string& PATH);
// Removes what this start made, newest first, a folder only when it is empty again: a
// start in a folder without a roster, which cannot be played, leaves it as it found it.
void UNDOSTART();
// Puts the kit's globals back as at program start (the sysop log closed, the random source
// at its start); the console and the clock stay whatever the caller put in place.
void RESETKIT();
