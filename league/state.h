#pragma once
// The league as this board knows it, in league/state.txt: the newest member list and the
// newest packet of every other board, each kept as it was signed, with when it came.
// Every import replaces the file whole; visits only read it.

#include <map>
#include <string>
#include <vector>

#include "league/config.h"
#include "league/packet.h"
#include "store/state.h"

struct LEAGUESTATE {
  unsigned long long DIGEST = 0;      // the sequence of the last digest applied
  std::string SIGNATURE;              // and its signature, when known
  std::string MEMBERS;                // the signed member list
  std::map<int, std::string> BOARDS;  // board number: its signed packet
  std::map<int, long long> HEARD;     // board number: when it came, seconds since 1970
};

// A board of the league with what it last told.
struct LEAGUEBOARD {
  std::string NAME;
  long long HEARD = 0;
  BOARDSTATE STATE;
};

// A hero of the league's rankings, as the game's rankings take one, and its board's name.
struct LEAGUERANK {
  PLAYERTYPE HERO;
  std::string BOARD;
};

std::string STATEFILE(const std::string& FOLDER);
// The state of the game folder FOLDER; none yet is an empty league. A fault in the file is
// fatal, naming it and the line.
LEAGUESTATE READSTATE(const std::string& FOLDER);
// The same for a step that goes on without it. A file that cannot be read is set aside as
// league/state-broken-TIME.txt, the data folder held meanwhile, and the league starts from
// nothing, to be rebuilt from the packets that come next; SETASIDE then tells it, for the
// sysop log.
LEAGUESTATE RECOVERSTATE(const std::string& FOLDER, std::string& SETASIDE);
void SAVESTATE(const std::string& FOLDER, const LEAGUESTATE& STATE);
// The boards of the league as the member list names them: on the coordinator's board its
// own list, elsewhere the list the coordinator last sent. This board is among them.
std::vector<LEAGUEMEMBER> MEMBERLIST(const LEAGUECONFIG& LEAGUE, const LEAGUESTATE& STATE);
// Every other board on the member list that has told something, by board number.
std::vector<LEAGUEBOARD> OTHERBOARDS(const LEAGUECONFIG& LEAGUE, const LEAGUESTATE& STATE);
// Every board's heroes in one list, best first by experience: this board's OWN, then the
// OTHERS' as they told them, each with its board's name cut to stay on an 80-column line.
std::vector<LEAGUERANK> LEAGUERANKING(const LEAGUECONFIG& LEAGUE,
                                      const std::vector<LEAGUEHERO>& OWN,
                                      const std::vector<LEAGUEBOARD>& OTHERS);
