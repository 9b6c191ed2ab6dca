#pragma once
// The league's exchange through the mailer's folders: a member's board sends its signed
// state to the coordinator; the coordinator's hub sends every member one digest of all
// boards, each board's part as that board signed it; every board applies what comes in
// after checking it whole. Each step gives the exit status: 0 done, 1 refused or not done,
// with why on REPORT.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "league/config.h"
#include "league/packet.h"
#include "league/state.h"

// A packet checked: it is well formed, of this league, of the kind this board takes
// (digests on a member's board, a member's packet on the coordinator's), and signed by
// the keys the member list gives. A digest's parts are judged each alone: a bad one is
// left out and the rest taken. Its views point into the text it was read from.
struct CHECKEDPACKET {
  PACKET HEAD;
  std::vector<PACKET> BOARDS;  // a digest's boards' packets
  std::vector<LEAGUEMEMBER> MEMBERS;
  std::vector<std::string> SKIPPED;  // why each part left out was refused
};

// What became of a packet merged into the state.
enum class MERGED {
  APPLIED,
  DUPLICATE,  // the very packet applied last: nothing to do
  REFUSED,
};

// Why the packet TEXT is refused, or nothing.
std::string CHECKPACKET(const LEAGUECONFIG& LEAGUE, std::string_view TEXT, CHECKEDPACKET& OUT);
// Applies a checked packet to STATE, at the time NOW: a board's part is replaced whole by
// a newer one and kept against an older. Refused, with WHY, when it is not newer than the
// last applied.
MERGED MERGEPACKET(const LEAGUECONFIG& LEAGUE, const CHECKEDPACKET& CHECKED, LEAGUESTATE& STATE,
                   long long NOW, std::string& WHY);
// The packets of the folder INBOUND that import reads (????????.shl), by name.
std::vector<std::string> INBOUNDPACKETS(const std::string& INBOUND);

int EXPORTBOARD(const LEAGUECONFIG& LEAGUE, std::ostream& REPORT);
int IMPORTPACKETS(const LEAGUECONFIG& LEAGUE, std::ostream& REPORT);
int RUNHUB(const LEAGUECONFIG& LEAGUE, std::ostream& REPORT);
