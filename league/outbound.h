#pragma once
// The mailer's outbound in the BinkleyTerm style (BSO): a packet goes out by being listed
// in the flow file of the address it is for, while that address's busy flag is ours.

#include <string>
#include <vector>

#include "league/config.h"

// A mailer that keeps a busy flag this long without touching it has left it behind: binkd
// touches the flags of its sessions, and its own example configuration removes older ones
// after 12 hours (kill-old-bsy 12h).
constexpr long long BUSYSTALESECONDS = 12 * 60 * 60;

// A busy flag (.bsy) of the outbound: whose it is, and whether it is stale.
struct BUSYFLAG {
  std::string PATH;
  long long AGE = 0;  // seconds since it was last touched
  long PID = 0;       // the process it names; 0 when it names none
  bool OURS = false;  // made by the league's own command
  bool GONE = false;  // its process is no more
  // Ours with its process gone, or anyone's untouched for BUSYSTALESECONDS.
  bool STALE() const { return (OURS && GONE) || AGE > BUSYSTALESECONDS; }
};

// Where the flow files of TO lie, without their extension: in OUTBOUND for the zone HOME,
// in OUTBOUND.zzz (the zone in hex) for another zone, and for a point in the node's .pnt
// folder.
std::string FLOWBASE(const std::string& OUTBOUND, int HOME, const FTNADDRESS& TO);
// Lists FILE (an absolute path) in TO's flow file of FLAVOUR (f, c, h or d), to be deleted
// once sent when SENT is true, and takes out of all TO's flow files every other file of
// the folder OURS (older packets, which FILE replaces). A stale busy flag is removed, and
// CLEARED tells it; one another program holds is waited for up to WAITMS: false, with
// FAULT told and nothing changed, when it stays. The outbound of the zone HOME must be
// there already: a misspelt one is never made.
bool SENDFILE(const std::string& OUTBOUND, int HOME, const FTNADDRESS& TO, char FLAVOUR,
              const std::string& FILE, const std::string& OURS, bool SENT, int WAITMS,
              std::string& FAULT, std::string& CLEARED);
// Every busy flag of the outbound, at the time NOW (seconds since 1970): in its own
// folder, in the other zones' beside it and in the points' folders, by path.
std::vector<BUSYFLAG> BUSYFLAGS(const std::string& OUTBOUND, long long NOW);
// What the sysop is told of FLAG.
std::string BUSYTEXT(const BUSYFLAG& FLAG);
// A flow file of TO still lists a file of the folder OURS that the mailer has not sent.
bool WAITINGFOR(const std::string& OUTBOUND, int HOME, const FTNADDRESS& TO,
                const std::string& OURS);
