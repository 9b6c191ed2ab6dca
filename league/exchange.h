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
// the keys the member list gives. Its views point into the text it was read from.
struct CHECKEDPACKET {
  PACKET HEAD;
  std::vector<PACKET> BOARDS;  // a digest's boards' packets
  std::vector<LEAGUEMEMBER> MEMBERS;
};

// Why the packet TEXT is refused, or nothing.
std::string CHECKPACKET(const LEAGUECONFIG& LEAGUE, std::string_view TEXT, CHECKEDPACKET& OUT);
// Applies a checked packet to STATE, at the time NOW: a board's part is replaced whole by
// a newer one and kept against an older. Why it is refused (not newer than the last
// applied), or nothing.
std::string MERGEPACKET(const LEAGUECONFIG& LEAGUE, const CHECKEDPACKET& CHECKED,
                        LEAGUESTATE& STATE, long long NOW);

int EXPORTBOARD(const LEAGUECONFIG& LEAGUE, std::ostream& REPORT);
int IMPORTPACKETS(const LEAGUECONFIG& LEAGUE, std::ostream& REPORT);
int RUNHUB(const LEAGUECONFIG& LEAGUE, std::ostream& REPORT);
