#include "league/config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kit/textfile.h"

namespace {
constexpr const char* kFile = "league.ini";

struct Reader {
  std::string path;
  std::vector<std::string>& faults;
  int line = 0;

  void fault(const std::string& what) const {
    faults.push_back(path + (line > 0 ? ", line " + std::to_string(line) : "") + ": " + what);
  }
};

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return "";
  }
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

bool readNumber(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

bool isKey(std::string& text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c) != 0; });
}

void readName(const Reader& r, const std::string& value, std::string& out) {
  if (value.empty() || value.size() > LEAGUENAMEMAX || !printable(value)) {
    r.fault("expected a name of 1 to 30 printable characters, found \"" + CALLERTEXT(value, 60) +
            "\"");
    return;
  }
  out = value;
}

void readKey(const Reader& r, std::string value, std::string& out) {
  if (!isKey(value)) {
    r.fault("expected a public key of 64 hex digits, found \"" + CALLERTEXT(value, 80) + "\"");
    return;
  }
  out = value;
}

void readAddress(const Reader& r, const std::string& value, FTNADDRESS& out) {
  if (!READFTN(value, out)) {
    r.fault("expected an FTN address (zone:net/node or zone:net/node.point), found \"" +
            CALLERTEXT(value, 60) + "\"");
  }
}

void readBoard(const Reader& r, const std::string& value, int& out) {
  if (!readNumber(value, 1, 65535, out)) {
    r.fault("expected a board number from 1 to 65535, found \"" + CALLERTEXT(value, 60) + "\"");
  }
}

std::string inFolder(const std::string& folder, const std::string& path) {
  return path.starts_with('/') ? path : folder + path;
}

// member = BOARD ADDRESS KEY NAME
void readMember(const Reader& r, const std::string& value, LEAGUEMEMBER& member) {
  std::string rest = value;
  std::string words[3];
  for (std::string& word : words) {
    const std::size_t end = rest.find_first_of(" \t");
    word = rest.substr(0, end);
    rest = end == std::string::npos ? "" : trimmed(rest.substr(end));
  }
  if (words[2].empty() || rest.empty()) {
    r.fault("expected member = BOARD ADDRESS KEY NAME, found \"" + CALLERTEXT(value, 120) + "\"");
    return;
  }
  readBoard(r, words[0], member.BOARD);
  readAddress(r, words[1], member.ADDRESS);
  readKey(r, words[2], member.KEY);
  readName(r, rest, member.NAME);
}

void readFlavour(const Reader& r, const std::string& value, char& out) {
  constexpr std::pair<std::string_view, char> kFlavours[] = {
      {"normal", 'f'}, {"crash", 'c'}, {"hold", 'h'}, {"direct", 'd'}};
  for (const auto& [word, letter] : kFlavours) {
    if (value == word) {
      out = letter;
      return;
    }
  }
  r.fault("expected the flavour normal, crash, hold or direct, found \"" + CALLERTEXT(value, 60) +
          "\"");
}

constexpr const char* kRequired[] = {"league",      "board",           "name",     "address",
                                     "coordinator", "coordinator key", "outbound", "inbound"};

// The member lines against each other and against this board.
void checkMembers(const Reader& r, const LEAGUECONFIG& league, const std::vector<int>& lines) {
  std::set<int> boards = {league.BOARD};
  std::set<std::string> keys = {league.COORDINATORKEY};
  std::vector<FTNADDRESS> addresses = {league.ADDRESS};
  for (std::size_t i = 0; i < league.MEMBERS.size(); ++i) {
    const LEAGUEMEMBER& m = league.MEMBERS[i];
    Reader at = r;
    at.line = lines[i];
    if (!league.COORDINATING()) {
      at.fault("expected member lines only on the coordinator's board (address " +
               FTNTEXT(league.COORDINATOR) + ")");
      continue;
    }
    if (m.BOARD == 0 || m.KEY.empty() || m.NAME.empty()) {
      continue;
    }
    if (!boards.insert(m.BOARD).second) {
      at.fault("expected a board number of its own, found " + std::to_string(m.BOARD) + " again");
    }
    if (!keys.insert(m.KEY).second) {
      at.fault("expected a public key of its own, found one already listed");
    }
    if (std::find(addresses.begin(), addresses.end(), m.ADDRESS) != addresses.end()) {
      at.fault("expected an address of its own, found " + FTNTEXT(m.ADDRESS) + " again");
    }
    addresses.push_back(m.ADDRESS);
  }
}
}  // namespace

bool READFTN(std::string_view text, FTNADDRESS& address) {
  const std::size_t at = text.find('@');
  text = text.substr(0, at);
  const std::size_t colon = text.find(':');
  const std::size_t slash = text.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
    return false;
  }
  const std::size_t dot = text.find('.', slash);
  FTNADDRESS a;
  const bool ok =
      readNumber(text.substr(0, colon), 1, 4095, a.ZONE) &&
      readNumber(text.substr(colon + 1, slash - colon - 1), 0, 65535, a.NET) &&
      readNumber(text.substr(slash + 1, dot == std::string_view::npos ? dot : dot - slash - 1), 0,
                 65535, a.NODE) &&
      (dot == std::string_view::npos || readNumber(text.substr(dot + 1), 0, 65535, a.POINT));
  if (ok) {
    address = a;
  }
  return ok;
}

std::string FTNTEXT(const FTNADDRESS& a) {
  std::string text =
      std::to_string(a.ZONE) + ":" + std::to_string(a.NET) + "/" + std::to_string(a.NODE);
  return a.POINT == 0 ? text : text + "." + std::to_string(a.POINT);
}

std::string CALLERTEXT(std::string_view text, std::size_t max) {
  // Most texts are clean already, and come out as they are.
  const std::string_view head = text.substr(0, max);
  if (printable(head)) {
    return std::string(head);
  }
  std::string out;
  for (char c : text) {
    if (out.size() == max) {
      break;
    }
    if (c >= 32 && c <= 126) {
      out += c;
    }
  }
  return out;
}

LEAGUEFILE READLEAGUE(const std::string& folder, LEAGUECONFIG& league,
                      std::vector<std::string>& faults) {
  LEAGUECONFIG c;
  c.FOLDER = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
  Reader r{c.FOLDER + kFile, faults};
  TextFile f;
  if (!f.open(r.path)) {
    return LEAGUEFILE::ABSENT;
  }
  const std::size_t before = faults.size();
  std::set<std::string> seen;
  std::vector<int> memberLines;
  c.KEYFILE = c.FOLDER + "league/board.key";
  c.SYSOPLOG = c.FOLDER + "text/sysop.log";
  while (!f.eof()) {
    r.line = f.line();
    const std::string text = trimmed(f.readLine(std::string::npos));
    if (text.empty() || text.starts_with('#') || text.starts_with(';')) {
      continue;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
      r.fault("expected KEY = VALUE, found \"" + CALLERTEXT(text, 60) + "\"");
      continue;
    }
    std::string key = trimmed(text.substr(0, equals));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const std::string value = trimmed(text.substr(equals + 1));
    if (key != "member" && !seen.insert(key).second) {
      r.fault("expected " + key + " once, found it again");
      continue;
    }
    if (key == "league") {
      readName(r, value, c.LEAGUE);
    } else if (key == "board") {
      readBoard(r, value, c.BOARD);
    } else if (key == "name") {
      readName(r, value, c.NAME);
    } else if (key == "address") {
      readAddress(r, value, c.ADDRESS);
    } else if (key == "coordinator") {
      readAddress(r, value, c.COORDINATOR);
    } else if (key == "coordinator key") {
      readKey(r, value, c.COORDINATORKEY);
    } else if (key == "outbound" || key == "inbound" || key == "key file" || key == "sysop log") {
      if (value.empty()) {
        r.fault("expected a path after " + key + " =");
        continue;
      }
      std::string& path = key == "outbound"   ? c.OUTBOUND
                          : key == "inbound"  ? c.INBOUND
                          : key == "key file" ? c.KEYFILE
                                              : c.SYSOPLOG;
      path = inFolder(c.FOLDER, value);
      (key == "outbound" ? c.OUTBOUNDLINE : c.INBOUNDLINE) = r.line;
    } else if (key == "flavour") {
      readFlavour(r, value, c.FLAVOUR);
    } else if (key == "member") {
      c.MEMBERS.emplace_back();
      memberLines.push_back(r.line);
      readMember(r, value, c.MEMBERS.back());
    } else {
      r.fault(
          "expected one of league, board, name, address, coordinator, coordinator key, "
          "outbound, inbound, key file, sysop log, flavour, member; found \"" +
          CALLERTEXT(key, 60) + "\"");
    }
  }
  r.line = 0;
  for (const char* key : kRequired) {
    if (!seen.contains(key)) {
      r.fault(std::string("expected a line ") + key + " = ..., found none");
    }
  }
  // The coordinator's digests wait for the members to call; a member's packet goes out.
  if (!seen.contains("flavour")) {
    c.FLAVOUR = c.COORDINATING() ? 'h' : 'f';
  }
  // Members are judged against this board's place, once it is known.
  if (c.ADDRESS.ZONE != 0 && c.COORDINATOR.ZONE != 0) {
    checkMembers(r, c, memberLines);
  }
  if (faults.size() > before) {
    return LEAGUEFILE::FAULTY;
  }
  league = std::move(c);
  return LEAGUEFILE::READY;
}

std::vector<std::string> MAILERFAULTS(const LEAGUECONFIG& league) {
  std::vector<std::string> faults;
  Reader r{league.FOLDER + kFile, faults};
  const struct {
    const char* what;
    const std::string& path;
    int line;
  } folders[] = {{"outbound", league.OUTBOUND, league.OUTBOUNDLINE},
                 {"inbound", league.INBOUND, league.INBOUNDLINE}};
  for (const auto& folder : folders) {
    r.line = folder.line;
    const std::string expected = std::string("expected the mailer's ") + folder.what + " folder";
    struct stat st {};
    if (::stat(folder.path.c_str(), &st) != 0) {
      r.fault(expected + ", found no " + folder.path + " (" + std::strerror(errno) + ")");
    } else if (!S_ISDIR(st.st_mode)) {
      r.fault(expected + ", found " + folder.path + ", which is not a folder");
    }
  }
  return faults;
}

bool LEAGUEPLAYED(LEAGUECONFIG& league) {
  std::vector<std::string> faults;
  return READLEAGUE("", league, faults) == LEAGUEFILE::READY;
}
