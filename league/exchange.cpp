#include "league/exchange.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "kit/door.h"
#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/textfile.h"
#include "league/board.h"
#include "league/keys.h"
#include "league/outbound.h"
#include "store/locks.h"

namespace {
// A member list names every board once, in at most this many bytes.
constexpr std::size_t kMembersMax = 1024 * 1024;
// How long a step waits for the mailer to give an address back.
constexpr int kBusyWaitMs = 10000;
constexpr std::string_view kSuffix = ".shl";

std::string leagueFolder(const LEAGUECONFIG& league) {
  return league.FOLDER + "league/";
}
std::string outFolder(const LEAGUECONFIG& league) {
  return leagueFolder(league) + "out/";
}
std::string badFolder(const LEAGUECONFIG& league) {
  return leagueFolder(league) + "bad/";
}

void makeFolder(const std::string& path) {
  if (!MAKEFOLDER(path) && errno != EEXIST) {
    FATAL(path, 0, std::string("cannot be made (") + std::strerror(errno) + ")");
  }
}

// The league's own steps hold the game's data folder, as visits do, for moments only.
void useFolder(const LEAGUECONFIG& league) {
  DATAPATH = league.FOLDER + "data/";
  GFILESPATH = league.FOLDER + "text/";
  makeFolder(leagueFolder(league));
}

// A packet's file name: eight hex digits and the league's suffix, as every mailer keeps it.
std::string packetName(std::string_view seed) {
  std::uint32_t hash = 2166136261U;
  for (unsigned char c : seed) {
    hash = (hash ^ c) * 16777619U;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%08x", hash);
  return name + std::string(kSuffix);
}

bool isPacketName(const std::string& name) {
  if (name.size() != 8 + kSuffix.size()) {
    return false;
  }
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.ends_with(kSuffix) && lower.find_first_not_of("0123456789abcdef") == 8;
}

std::string sequenceFile(const LEAGUECONFIG& league) {
  return leagueFolder(league) + "sequence.txt";
}

// Higher than any sent before, and than the clock's seconds, so that a board that lost
// its league folder still sends newer packets.
unsigned long long nextSequence(const LEAGUECONFIG& league) {
  FolderLock lock;
  unsigned long long last = 0;
  TextFile f;
  if (f.open(sequenceFile(league))) {
    last = static_cast<unsigned long long>(f.readInt("the last sequence number sent"));
  }
  const unsigned long long next =
      std::max(last + 1, static_cast<unsigned long long>(std::time(nullptr)));
  SAVEFILE(sequenceFile(league), std::to_string(next) + "\n");
  return next;
}

std::string ownKey(const LEAGUECONFIG& league) {
  std::string fault;
  std::string secret = READKEY(league.KEYFILE, fault);
  if (secret.empty()) {
    FATAL(league.KEYFILE, 0, fault.substr(fault.find(": ") + 2));
  }
  return secret;
}

const LEAGUEMEMBER* memberOf(const std::vector<LEAGUEMEMBER>& members, int board) {
  const auto m = std::find_if(members.begin(), members.end(),
                              [&](const LEAGUEMEMBER& x) { return x.BOARD == board; });
  return m == members.end() ? nullptr : &*m;
}

std::string checkSigned(const PACKET& p, const std::string& key, const std::string& whose) {
  return VERIFY(p.BODY, p.SIGNATURE, key) ? "" : "not signed by " + whose;
}

// One board's packet, against the member list.
std::string checkBoard(const LEAGUECONFIG& league, std::string_view text,
                       const std::vector<LEAGUEMEMBER>& members, PACKET& out) {
  std::string fault = READPACKET(text, out, BOARDPACKETMAX);
  if (!fault.empty()) {
    return fault;
  }
  if (out.TYPE != "board") {
    return "a " + out.TYPE + " packet where a board's was expected";
  }
  if (out.LEAGUE != league.LEAGUE) {
    return "of another league, \"" + out.LEAGUE + "\"";
  }
  const LEAGUEMEMBER* member = memberOf(members, out.BOARD.BOARD);
  if (member == nullptr) {
    return "from board " + std::to_string(out.BOARD.BOARD) + ", not a member of the league";
  }
  return checkSigned(out, member->KEY, "board " + std::to_string(member->BOARD) + "'s key");
}

std::string checkDigest(const LEAGUECONFIG& league, CHECKEDPACKET& out) {
  const PACKET& digest = out.HEAD;
  if (std::string fault = checkSigned(digest, league.COORDINATORKEY, "the coordinator's key");
      !fault.empty()) {
    return fault;
  }
  PACKET members;
  if (digest.PARTS.empty() || !READPACKET(digest.PARTS[0], members, kMembersMax).empty() ||
      members.TYPE != "members") {
    return "its first part is not the member list";
  }
  if (members.LEAGUE != league.LEAGUE || !checkSigned(members, league.COORDINATORKEY, "").empty()) {
    return "its member list is not signed by the coordinator's key";
  }
  const LEAGUEMEMBER* self = memberOf(members.MEMBERS, league.BOARD);
  if (self == nullptr || !(self->ADDRESS == league.ADDRESS)) {
    return "its member list does not name this board (" + std::to_string(league.BOARD) + ", " +
           FTNTEXT(league.ADDRESS) + ")";
  }
  out.MEMBERS = members.MEMBERS;
  // One board's bad part costs that board alone.
  std::set<int> seen;
  for (std::size_t i = 1; i < digest.PARTS.size(); ++i) {
    PACKET board;
    std::string fault = checkBoard(league, digest.PARTS[i], out.MEMBERS, board);
    if (fault.empty() && !seen.insert(board.BOARD.BOARD).second) {
      fault = "board " + std::to_string(board.BOARD.BOARD) + " a second time";
    }
    if (!fault.empty()) {
      out.SKIPPED.push_back("part " + std::to_string(i + 1) + ": " + fault);
      continue;
    }
    out.BOARDS.push_back(std::move(board));
  }
  return "";
}

// A line for the sysop: in the report, and in the sysop log. A log that cannot be opened
// must not stop the rest of the step: the report has it.
void tell(const LEAGUECONFIG& league, const std::string& line, std::ostream& report) {
  report << line << "\n";
  SYSOPFFN = league.SYSOPLOG;
  // A log that cannot be opened must not stop the rest of the inbound: the report has it.
  if (OPENLOG()) {
    SYSOPLOG(line);
    CLOSELOG();
  }
}

// The state of this board, a broken one set aside with the sysop told.
LEAGUESTATE loadState(const LEAGUECONFIG& league, std::ostream& report) {
  std::string setAside;
  LEAGUESTATE state = RECOVERSTATE(league.FOLDER, setAside);
  if (!setAside.empty()) {
    tell(league, setAside, report);
  }
  return state;
}

// The refused packet goes to league/bad/ under a name of ours, and the sysop log says why.
void refuse(const LEAGUECONFIG& league, int inbound, const std::string& name,
            const std::string& text, const std::string& why, std::ostream& report) {
  makeFolder(badFolder(league));
  static int count = 0;
  const std::string kept = std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) +
                           "-" + std::to_string(++count) + std::string(kSuffix);
  const int bad = ::open(badFolder(league).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool renamed = bad >= 0 && ::renameat(inbound, name.c_str(), bad, kept.c_str()) == 0;
  if (bad >= 0) {
    ::close(bad);
  }
  bool moved = renamed;
  // Across file systems it cannot move: what was read of it is kept as a copy. It is
  // never read again either way.
  if (!renamed) {
    if (!text.empty()) {
      try {
        SAVEFILE(badFolder(league) + kept, text);
        moved = true;
      } catch (const FatalError&) {
      }
    }
    ::unlinkat(inbound, name.c_str(), 0);
  }
  tell(league,
       "League packet " + name + " refused" + (moved ? ", kept as league/bad/" + kept : "") + ": " +
           why,
       report);
}

// The packet NAME of the inbound, read without following links, at most MAX bytes; why
// not, or nothing.
std::string readInbound(int inbound, const std::string& name, std::size_t max, std::string& text) {
  const int fd = ::openat(inbound, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::string("cannot be opened (") + std::strerror(errno) + ")";
  }
  struct stat st {};
  std::string fault;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fault = "not a plain file";
  } else if (static_cast<std::size_t>(st.st_size) > max) {
    fault = "larger than " + std::to_string(max) + " bytes";
  } else {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n <= 0) {
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    text.resize(done);
  }
  ::close(fd);
  return fault;
}

// The packets' names in the folder open as FOLDER.
std::vector<std::string> packetsIn(int folder) {
  std::vector<std::string> names;
  const int fd = ::dup(folder);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (dir == nullptr) {
    if (fd >= 0) {
      ::close(fd);
    }
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (isPacketName(entry->d_name)) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Writes PACKET into league/out/ and gives its path.
std::string writeOut(const LEAGUECONFIG& league, const std::string& packet,
                     const std::string& seed) {
  makeFolder(outFolder(league));
  const std::string path = outFolder(league) + packetName(seed);
  SAVEFILE(path, packet);
  return path;
}

// Every file of league/out/ but KEEP: packets no flow file lists any more.
void clearOut(const LEAGUECONFIG& league, const std::string& keep) {
  DIR* dir = ::opendir(outFolder(league).c_str());
  if (dir == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string path = outFolder(league) + entry->d_name;
    if (isPacketName(entry->d_name) && path != keep) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(dir);
}

bool send(const LEAGUECONFIG& league, const FTNADDRESS& to, const std::string& path, bool sent,
          std::ostream& report) {
  std::string fault;
  std::string cleared;
  const bool done = SENDFILE(league.OUTBOUND, league.ADDRESS.ZONE, to, league.FLAVOUR, path,
                             outFolder(league), sent, kBusyWaitMs, fault, cleared);
  if (!cleared.empty()) {
    tell(league, cleared, report);
  }
  if (!done) {
    report << "Not sent to " << FTNTEXT(to) << ": " << fault << "\n";
  }
  return done;
}

std::string signedBoard(const LEAGUECONFIG& league, const std::string& secret) {
  const std::string body = BOARDBODY(league.LEAGUE, nextSequence(league), THISBOARD(league.BOARD));
  return SIGNEDPACKET(body, SIGN(body, secret));
}
}  // namespace

std::string CHECKPACKET(const LEAGUECONFIG& league, std::string_view text, CHECKEDPACKET& out) {
  if (league.COORDINATING()) {
    out.MEMBERS = MEMBERLIST(league, LEAGUESTATE{});
    std::string fault = checkBoard(league, text, out.MEMBERS, out.HEAD);
    if (fault.empty() && out.HEAD.BOARD.BOARD == league.BOARD) {
      fault = "from this board itself";
    }
    return fault;
  }
  if (std::string fault = READPACKET(text, out.HEAD, DIGESTMAX); !fault.empty()) {
    return fault;
  }
  if (out.HEAD.TYPE != "digest") {
    return "a " + out.HEAD.TYPE + " packet where the coordinator's digest was expected";
  }
  if (out.HEAD.LEAGUE != league.LEAGUE) {
    return "of another league, \"" + out.HEAD.LEAGUE + "\"";
  }
  return checkDigest(league, out);
}

MERGED MERGEPACKET(const LEAGUECONFIG& league, const CHECKEDPACKET& checked, LEAGUESTATE& state,
                   long long now, std::string& why) {
  if (league.COORDINATING()) {
    const int board = checked.HEAD.BOARD.BOARD;
    const auto old = state.BOARDS.find(board);
    if (old != state.BOARDS.end() && old->second == checked.HEAD.TEXT) {
      return MERGED::DUPLICATE;
    }
    if (old != state.BOARDS.end() && checked.HEAD.SEQUENCE <= PACKETSEQUENCE(old->second)) {
      why = "not newer than board " + std::to_string(board) + "'s packet applied (sequence " +
            std::to_string(PACKETSEQUENCE(old->second)) + ")";
      return MERGED::REFUSED;
    }
    state.BOARDS[board] = checked.HEAD.TEXT;
    state.HEARD[board] = now;
    return MERGED::APPLIED;
  }
  // A signature is made of the very bytes it signs: the same one is the same digest.
  if (checked.HEAD.SEQUENCE == state.DIGEST && checked.HEAD.SIGNATURE == state.SIGNATURE) {
    return MERGED::DUPLICATE;
  }
  if (checked.HEAD.SEQUENCE <= state.DIGEST) {
    why = "not newer than the digest applied (sequence " + std::to_string(state.DIGEST) + ")";
    return MERGED::REFUSED;
  }
  state.DIGEST = checked.HEAD.SEQUENCE;
  state.SIGNATURE = checked.HEAD.SIGNATURE;
  state.MEMBERS = checked.HEAD.PARTS[0];
  for (const PACKET& board : checked.BOARDS) {
    const int number = board.BOARD.BOARD;
    const auto old = state.BOARDS.find(number);
    if (number == league.BOARD ||
        (old != state.BOARDS.end() && board.SEQUENCE <= PACKETSEQUENCE(old->second))) {
      continue;
    }
    state.BOARDS[number] = board.TEXT;
    state.HEARD[number] = now;
  }
  // A board the coordinator no longer lists is out of the league.
  std::erase_if(state.BOARDS, [&](const auto& entry) {
    return memberOf(checked.MEMBERS, entry.first) == nullptr;
  });
  std::erase_if(state.HEARD,
                [&](const auto& entry) { return !state.BOARDS.contains(entry.first); });
  return MERGED::APPLIED;
}

std::vector<std::string> INBOUNDPACKETS(const std::string& inbound) {
  const int folder = ::open(inbound.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<std::string> names = packetsIn(folder);
  if (folder >= 0) {
    ::close(folder);
  }
  return names;
}

int EXPORTBOARD(const LEAGUECONFIG& league, std::ostream& report) {
  if (league.COORDINATING()) {
    report << "This board is the coordinator's: hub sends its state with the digest.\n";
    return 1;
  }
  useFolder(league);
  const std::string packet = signedBoard(league, ownKey(league));
  const std::string path = writeOut(league, packet, packet);
  if (!send(league, league.COORDINATOR, path, true, report)) {
    return 1;
  }
  clearOut(league, path);
  report << "Sent to the coordinator " << FTNTEXT(league.COORDINATOR) << ": " << path << " ("
         << packet.size() << " bytes)\n";
  return 0;
}

int IMPORTPACKETS(const LEAGUECONFIG& league, std::ostream& report) {
  useFolder(league);
  const int inbound = ::open(league.INBOUND.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (inbound < 0) {
    report << league.INBOUND << ": cannot be opened (" << std::strerror(errno) << ")\n";
    return 1;
  }
  const std::size_t max = league.COORDINATING() ? BOARDPACKETMAX : DIGESTMAX;
  int applied = 0;
  int refused = 0;
  int copies = 0;
  for (const std::string& name : packetsIn(inbound)) {
    std::string text;
    CHECKEDPACKET checked;
    std::string fault = readInbound(inbound, name, max, text);
    if (fault.empty()) {
      fault = CHECKPACKET(league, text, checked);
    }
    if (fault.empty()) {
      FolderLock lock;
      LEAGUESTATE state = loadState(league, report);
      const MERGED merged = MERGEPACKET(league, checked, state, std::time(nullptr), fault);
      if (merged == MERGED::APPLIED) {
        SAVESTATE(league.FOLDER, state);
        for (const std::string& skipped : checked.SKIPPED) {
          tell(league, "League packet " + name + ", " + skipped + "; that board's part left out",
               report);
        }
        ++applied;
      } else if (merged == MERGED::DUPLICATE) {
        tell(league, "League packet " + name + " removed: a copy of the one applied", report);
        ++copies;
      }
      if (merged != MERGED::REFUSED) {
        ::unlinkat(inbound, name.c_str(), 0);
        continue;
      }
    }
    refuse(league, inbound, name, text, fault, report);
    ++refused;
  }
  ::close(inbound);
  report << "Applied " << applied << " league packet" << (applied == 1 ? "" : "s") << ", refused "
         << refused
         << (copies == 0   ? ""
             : copies == 1 ? ", removed 1 copy of a packet applied"
                           : ", removed " + std::to_string(copies) + " copies of packets applied")
         << ".\n";
  return refused == 0 ? 0 : 1;
}

int RUNHUB(const LEAGUECONFIG& league, std::ostream& report) {
  if (!league.COORDINATING()) {
    report << "This board is not the coordinator (" << FTNTEXT(league.COORDINATOR)
           << "): it exports and imports.\n";
    return 1;
  }
  const int imported = IMPORTPACKETS(league, report);
  const std::string secret = ownKey(league);
  if (PUBLICKEY(secret) != league.COORDINATORKEY) {
    report << league.KEYFILE << ": not the secret key of the coordinator key in league.ini\n";
    return 1;
  }
  const unsigned long long sequence = nextSequence(league);
  const std::vector<LEAGUEMEMBER> members = MEMBERLIST(league, LEAGUESTATE{});
  const std::string membersBody = MEMBERSBODY(league.LEAGUE, sequence, members);
  const std::string list = SIGNEDPACKET(membersBody, SIGN(membersBody, secret));
  const std::string own = signedBoard(league, secret);
  const LEAGUESTATE state = loadState(league, report);
  std::vector<std::string_view> parts = {list};
  // Each part as a member will judge it: one it would leave out is not sent (a member's
  // key changed since its packet came).
  auto forward = [&](int board, std::string_view packet) {
    PACKET read;
    std::string fault = checkBoard(league, packet, members, read);
    if (fault.empty() && read.BOARD.BOARD != board) {
      fault = "it speaks for board " + std::to_string(read.BOARD.BOARD);
    }
    if (fault.empty()) {
      parts.push_back(packet);
    } else {
      tell(league, "Board " + std::to_string(board) + "'s part left out of the digest: " + fault,
           report);
    }
  };
  forward(league.BOARD, own);
  for (const LEAGUEMEMBER& m : league.MEMBERS) {
    if (const auto packet = state.BOARDS.find(m.BOARD); packet != state.BOARDS.end()) {
      forward(m.BOARD, packet->second);
    }
  }
  const std::string body = DIGESTBODY(league.LEAGUE, sequence, parts);
  const std::string digest = SIGNEDPACKET(body, SIGN(body, secret));
  if (digest.size() > DIGESTMAX) {
    tell(league,
         "Digest " + std::to_string(sequence) + " not sent: its " + std::to_string(digest.size()) +
             " bytes are more than the members take (" + std::to_string(DIGESTMAX) + ")",
         report);
    return 1;
  }
  const std::string path = writeOut(league, digest, digest);
  bool all = true;
  for (const LEAGUEMEMBER& m : league.MEMBERS) {
    all = send(league, m.ADDRESS, path, false, report) && all;
  }
  // Older digests stay while a flow file may still list them.
  if (all) {
    clearOut(league, path);
  }
  report << "Digest " << sequence << " of " << parts.size() - 1 << " boards (" << digest.size()
         << " bytes) for " << league.MEMBERS.size() << " members: " << path << "\n";
  return all && imported == 0 ? 0 : 1;
}
