#include "league/command.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/version.h"
#include "league/config.h"
#include "league/exchange.h"
#include "league/keys.h"
#include "league/outbound.h"
#include "league/state.h"
#include "store/locks.h"
#include "store/saved.h"

namespace {
constexpr const char* kUsage =
    "usage: stormhallow-league FOLDER keygen|pubkey|export|import|hub|status\n"
    "       stormhallow-league --help | --version\n"
    "The game folder FOLDER's part in a league of boards (league.ini):\n"
    "  keygen  makes this board's key pair and prints the public key for the coordinator\n"
    "  pubkey  prints this board's public key alone, the half to send the coordinator\n"
    "  export  sends this board's heroes and news to the coordinator\n"
    "  import  applies the league packets the mailer brought in\n"
    "  hub     on the coordinator's board: imports, and sends every member the digest\n"
    "  status  the league, its members and the packets waiting or refused\n"
    "Exit status: 0 done, 1 refused or not done, 2 bad usage or configuration.\n";

std::string absoluteFolder(const std::string& folder) {
  char* path = ::realpath(folder.c_str(), nullptr);
  if (path == nullptr) {
    return "";
  }
  std::string absolute = path;
  std::free(path);
  return absolute.ends_with('/') ? absolute : absolute + "/";
}

int keygen(const std::string& folder, const std::string& keyFile, std::ostream& out,
           std::ostream& err) {
  MAKEFOLDER(folder + "league");
  std::string fault;
  const std::string key = MAKEKEY(keyFile, fault);
  if (key.empty()) {
    err << fault << "\n";
    return 1;
  }
  out << "Secret key written to " << keyFile << " (keep it; only its owner may read it).\n"
      << "Public key, for the coordinator's member list:\n"
      << key << "\n";
  return 0;
}

int pubkey(const std::string& keyFile, std::ostream& out, std::ostream& err) {
  std::string fault;
  const std::string secret = READKEY(keyFile, fault);
  if (secret.empty()) {
    err << fault << "\n";
    return 1;
  }
  out << PUBLICKEY(secret) << "\n";
  return 0;
}

std::size_t filesIn(const std::string& folder) {
  std::size_t count = 0;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      count += entry->d_name[0] == '.' ? 0 : 1;
    }
    ::closedir(dir);
  }
  return count;
}

std::string when(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&t));
  return text;
}

// The addresses whose flow files still list a packet of this board.
std::string waiting(const LEAGUECONFIG& league) {
  std::vector<FTNADDRESS> to = {league.COORDINATOR};
  if (league.COORDINATING()) {
    to.clear();
    for (const LEAGUEMEMBER& m : league.MEMBERS) {
      to.push_back(m.ADDRESS);
    }
  }
  std::string listed;
  for (const FTNADDRESS& a : to) {
    if (WAITINGFOR(league.OUTBOUND, league.ADDRESS.ZONE, a, league.FOLDER + "league/out/")) {
      listed += ' ';
      listed += FTNTEXT(a);
    }
  }
  return listed.empty() ? " none" : listed;
}

// The state as it is; a broken one is told and left for a visit or import to set aside.
LEAGUESTATE stateShown(const LEAGUECONFIG& league, std::ostream& out) {
  try {
    return READSTATE(league.FOLDER);
  } catch (const FatalError& e) {
    out << "League state " << e.what()
        << ": a visit or the next packet imported sets it aside, and the league is rebuilt "
           "from the packets that come next.\n";
  }
  return LEAGUESTATE{};
}

void busyFlags(const LEAGUECONFIG& league, std::ostream& out) {
  const std::vector<BUSYFLAG> flags = BUSYFLAGS(league.OUTBOUND, std::time(nullptr));
  out << "Busy flags in the outbound: " << (flags.empty() ? "none" : std::to_string(flags.size()))
      << "\n";
  for (const BUSYFLAG& flag : flags) {
    out << "  " << BUSYTEXT(flag) << (flag.STALE() ? ": the next export or hub removes it" : "")
        << "\n";
  }
}

int status(const LEAGUECONFIG& league, std::ostream& out) {
  out << "League \"" << league.LEAGUE << "\": this board is " << league.BOARD << ", \""
      << league.NAME << "\", at " << FTNTEXT(league.ADDRESS) << "; the coordinator is at "
      << FTNTEXT(league.COORDINATOR) << (league.COORDINATING() ? " (this board)" : "") << ".\n";
  const LEAGUESTATE state = stateShown(league, out);
  if (!league.COORDINATING()) {
    out << (state.DIGEST == 0 ? std::string("No digest applied yet.")
                              : "Last digest applied: " + std::to_string(state.DIGEST) + ".")
        << "\n";
  }
  const std::vector<LEAGUEMEMBER> members = MEMBERLIST(league, state);
  if (members.empty()) {
    out << "Members: not known before the coordinator's first digest is imported\n";
  } else {
    out << "Members: " << members.size() << "\n";
  }
  std::vector<LEAGUEBOARD> boards = OTHERBOARDS(league, state);
  for (const LEAGUEMEMBER& m : members) {
    out << "  " << m.BOARD << "  " << FTNTEXT(m.ADDRESS) << "  " << m.NAME << ": ";
    const auto told = std::find_if(boards.begin(), boards.end(),
                                   [&](const LEAGUEBOARD& b) { return b.STATE.BOARD == m.BOARD; });
    if (m.BOARD == league.BOARD) {
      out << "this board\n";
    } else if (told == boards.end()) {
      out << "never heard from\n";
    } else {
      out << "last heard from " << when(told->HEARD) << ", game day " << told->STATE.DAY << ", "
          << told->STATE.HEROES.size() << " heroes\n";
    }
  }
  out << "Packets waiting in the inbound: " << INBOUNDPACKETS(league.INBOUND).size() << "\n"
      << "Packets waiting for the mailer to send:" << waiting(league) << "\n";
  busyFlags(league, out);
  out << "Packets refused, in league/bad/: " << filesIn(league.FOLDER + "league/bad") << "\n";
  return 0;
}

int run(const std::string& command, const LEAGUECONFIG& league, std::ostream& out) {
  if (command == "export") {
    return EXPORTBOARD(league, out);
  }
  if (command == "status") {
    return status(league, out);
  }
  const int done = command == "hub" ? RUNHUB(league, out) : IMPORTPACKETS(league, out);
  // Whatever shows the league (the score bulletins) shows it as it now is.
  const FolderLock lock;
  ANNOUNCESAVE(kSavedLeague);
  return done;
}
}  // namespace

int LEAGUECOMMAND(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "-h" || first == "--help")) {
    out << kUsage;
    return 0;
  }
  if (argc == 2 && first == "--version") {
    out << VERSIONLINE("stormhallow-league") << "\n";
    return 0;
  }
  const std::string command = argc == 3 ? argv[2] : "";
  constexpr std::string_view kCommands[] = {"keygen", "pubkey", "export",
                                            "import", "hub",    "status"};
  if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
    err << kUsage;
    return 2;
  }
  const std::string folder = absoluteFolder(first);
  // In the game folder, as the game and the score bulletins work.
  if (folder.empty() || ::chdir(folder.c_str()) != 0) {
    err << first << ": no such game folder (" << std::strerror(errno) << ")\n";
    return 2;
  }
  LEAGUECONFIG league;
  std::vector<std::string> faults;
  const LEAGUEFILE file = READLEAGUE(folder, league, faults);
  for (const std::string& fault : faults) {
    err << fault << "\n";
  }
  if (file == LEAGUEFILE::FAULTY) {
    return 2;
  }
  const std::string keyFile =
      file == LEAGUEFILE::READY ? league.KEYFILE : folder + "league/board.key";
  try {
    if (command == "keygen") {
      return keygen(folder, keyFile, out, err);
    }
    if (command == "pubkey") {
      return pubkey(keyFile, out, err);
    }
    if (file == LEAGUEFILE::ABSENT) {
      err << folder << "league.ini: not found; this game folder plays in no league\n";
      return 2;
    }
    const std::vector<std::string> missing = MAILERFAULTS(league);
    for (const std::string& fault : missing) {
      err << fault << "\n";
    }
    if (!missing.empty()) {
      return 2;
    }
    return run(command, league, out);
  } catch (const FatalError& e) {
    err << e.what() << "\n";
    return 1;
  }
}
