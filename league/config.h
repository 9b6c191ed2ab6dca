#pragma once
// The league configuration of a game folder, league.ini: which league the board is in,
// its place there, its mailer's folders and its key. A folder without the file plays no
// league, and the game is then exactly what it is alone.

#include <string>
#include <string_view>
#include <vector>

// An FTN address, zone:net/node.point.
struct FTNADDRESS {
  int ZONE = 0;
  int NET = 0;
  int NODE = 0;
  int POINT = 0;
  bool operator==(const FTNADDRESS&) const = default;
};

// One board of the league as the coordinator lists it.
struct LEAGUEMEMBER {
  int BOARD = 0;
  FTNADDRESS ADDRESS;
  std::string KEY;  // the public key, 64 hex digits
  std::string NAME;
};

struct LEAGUECONFIG {
  std::string FOLDER;  // the game folder, ending in '/'
  std::string LEAGUE;
  int BOARD = 0;
  std::string NAME;
  FTNADDRESS ADDRESS;
  FTNADDRESS COORDINATOR;
  std::string COORDINATORKEY;
  std::string OUTBOUND;  // of this board's own zone; other zones beside it
  std::string INBOUND;
  int OUTBOUNDLINE = 0;  // where league.ini names them
  int INBOUNDLINE = 0;
  std::string KEYFILE;
  std::string SYSOPLOG;
  // Of the flow files: f normal, c crash, h hold, d direct; by default hold on the
  // coordinator's board, normal on a member's.
  char FLAVOUR = 'f';
  // Only on the coordinator's board: the other boards of the league.
  std::vector<LEAGUEMEMBER> MEMBERS;

  bool COORDINATING() const { return ADDRESS == COORDINATOR; }
};

enum class LEAGUEFILE { ABSENT, FAULTY, READY };

// Longest league and board name, and the news and record lines a board sends.
constexpr std::size_t LEAGUENAMEMAX = 30;

// The game folder FOLDER's league.ini. Every fault goes to FAULTS, each naming the file
// and the line; READY only when there are none.
LEAGUEFILE READLEAGUE(const std::string& FOLDER, LEAGUECONFIG& LEAGUE,
                      std::vector<std::string>& FAULTS);
// The same for a visit, in the game folder: READY or nothing.
bool LEAGUEPLAYED(LEAGUECONFIG& LEAGUE);
// The mailer's folders of LEAGUE that are not there, each fault naming league.ini and the
// line: a misspelt path is told, never made.
std::vector<std::string> MAILERFAULTS(const LEAGUECONFIG& LEAGUE);

bool READFTN(std::string_view TEXT, FTNADDRESS& ADDRESS);
std::string FTNTEXT(const FTNADDRESS& ADDRESS);
// A text from another board or a file as the game takes one from a caller: printable
// characters only, no more than MAX of them.
std::string CALLERTEXT(std::string_view TEXT, std::size_t MAX);
