#pragma once
// The mailer's outbound in the BinkleyTerm style (BSO): a packet goes out by being listed
// in the flow file of the address it is for, while that address's busy flag is ours.

#include <string>

#include "league/config.h"

// Where the flow files of TO lie, without their extension: in OUTBOUND for the zone HOME,
// in OUTBOUND.zzz (the zone in hex) for another zone, and for a point in the node's .pnt
// folder.
std::string FLOWBASE(const std::string& OUTBOUND, int HOME, const FTNADDRESS& TO);
// Lists FILE (an absolute path) in TO's flow file of FLAVOUR (f, c, h or d), to be deleted
// once sent when SENT is true, and takes out of all TO's flow files every other file of
// the folder OURS (older packets, which FILE replaces). Waits up to WAITMS for a busy
// flag another program holds; false, with FAULT told and nothing changed, when it stays.
bool SENDFILE(const std::string& OUTBOUND, int HOME, const FTNADDRESS& TO, char FLAVOUR,
              const std::string& FILE, const std::string& OURS, bool SENT, int WAITMS,
              std::string& FAULT);
// A flow file of TO still lists a file of the folder OURS that the mailer has not sent.
bool WAITINGFOR(const std::string& OUTBOUND, int HOME, const FTNADDRESS& TO,
                const std::string& OURS);
