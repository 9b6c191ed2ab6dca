#include "league/state.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <string>

#include "kit/ending.h"
#include "kit/textfile.h"
#include "store/locks.h"

namespace {
constexpr std::string_view kVersion = "stormhallow-league-state 1\n";

// The state file, read a line or a number of bytes at a time.
class StateReader {
 public:
  explicit StateReader(const std::string& path) : path_(path) {
    if (file_.open(path)) {
      text_ = file_.contents();
    }
  }
  bool empty() const { return text_.empty(); }
  bool done() const { return pos_ >= text_.size(); }

  [[noreturn]] void fail(const std::string& what) const { FATAL(path_, line_, what); }

  // The next line's words after WORD, as numbers; fatal when it is not such a line.
  std::vector<long long> numbers(std::string_view word, std::size_t count) {
    const std::size_t end = text_.find('\n', pos_);
    std::string_view line = text_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    std::vector<long long> out;
    if (line.starts_with(word) && line.size() > word.size() && line[word.size()] == ' ') {
      line.remove_prefix(word.size() + 1);
      while (!line.empty()) {
        long long n = 0;
        const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), n);
        if (error != std::errc()) {
          break;
        }
        out.push_back(n);
        line.remove_prefix(static_cast<std::size_t>(next - line.data()));
        if (line.starts_with(' ')) {
          line.remove_prefix(1);
        } else if (!line.empty()) {
          break;
        }
      }
    }
    if (end == std::string_view::npos || !line.empty() || out.size() != count) {
      fail("expected \"" + std::string(word) + "\" and " +
           (count == 1 ? std::string("a number") : std::to_string(count) + " numbers"));
    }
    pos_ = end + 1;
    ++line_;
    return out;
  }
  bool at(std::string_view word) const { return text_.substr(pos_).starts_with(word); }
  // The next line's text after WORD, at most MAX characters; fatal when it is not such a line.
  std::string text(std::string_view word, std::size_t max) {
    const std::size_t end = text_.find('\n', pos_);
    const std::string_view line =
        text_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    if (end == std::string_view::npos || !line.starts_with(word) || line.size() <= word.size() ||
        line[word.size()] != ' ' || line.size() - word.size() - 1 > max) {
      fail("expected \"" + std::string(word) + "\" and at most " + std::to_string(max) +
           " characters");
    }
    pos_ = end + 1;
    ++line_;
    return std::string(line.substr(word.size() + 1));
  }
  void version() {
    if (!text_.starts_with(kVersion)) {
      fail("expected \"" + std::string(kVersion.substr(0, kVersion.size() - 1)) + "\"");
    }
    pos_ = kVersion.size();
    ++line_;
  }
  std::string bytes(long long count) {
    if (count < 1 || static_cast<std::size_t>(count) > text_.size() - pos_) {
      fail("expected a packet of " + std::to_string(count) + " bytes");
    }
    std::string part(text_.substr(pos_, static_cast<std::size_t>(count)));
    pos_ += part.size();
    line_ += static_cast<int>(std::count(part.begin(), part.end(), '\n'));
    return part;
  }

 private:
  TextFile file_;
  std::string path_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// A board's name as the rankings show it beside a hero.
constexpr std::size_t kBoardShown = 15;

void rank(std::vector<LEAGUERANK>& ranks, const std::vector<LEAGUEHERO>& heroes,
          const std::string& board) {
  for (const LEAGUEHERO& h : heroes) {
    LEAGUERANK r;
    r.HERO.PSEUDO = h.NAME;
    r.HERO.EXPERIENCE = h.EXPERIENCE;
    r.HERO.R = static_cast<double>(h.LEVEL);
    r.HERO.WINS = static_cast<double>(h.WINS);
    r.HERO.LOSES = static_cast<double>(h.LOSES);
    r.HERO.STATUS = h.SLAIN ? 1 : 0;
    r.BOARD = board.substr(0, kBoardShown);
    ranks.push_back(std::move(r));
  }
}

// The broken state file moved aside under a name of its time; what became of it.
std::string putAside(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", ::gmtime_r(&now, &utc));
  std::string name = "league/state-broken-" + std::string(stamp) + ".txt";
  for (int n = 2; ::access((folder + name).c_str(), F_OK) == 0; ++n) {
    name = "league/state-broken-" + std::string(stamp) + "-" + std::to_string(n) + ".txt";
  }
  if (::rename(STATEFILE(folder).c_str(), (folder + name).c_str()) != 0) {
    return std::string("the league is not shown, and the file cannot be set aside (") +
           std::strerror(errno) + ")";
  }
  return "set aside as " + name + "; the league is rebuilt from the packets that come next";
}

std::vector<LEAGUEMEMBER> listed(const std::string& members) {
  PACKET packet;
  if (members.empty() || !READPACKET(members, packet, DIGESTMAX).empty()) {
    return {};
  }
  return packet.MEMBERS;
}
}  // namespace

std::string STATEFILE(const std::string& folder) {
  return folder + "league/state.txt";
}

LEAGUESTATE READSTATE(const std::string& folder) {
  LEAGUESTATE state;
  StateReader in(STATEFILE(folder));
  if (in.empty()) {
    return state;
  }
  in.version();
  state.DIGEST = static_cast<unsigned long long>(in.numbers("digest", 1)[0]);
  // Not in a state saved before the digests' signatures were kept.
  if (in.at("signature ")) {
    state.SIGNATURE = in.text("signature", 128);
  }
  if (in.at("members ")) {
    state.MEMBERS = in.bytes(in.numbers("members", 1)[0]);
  }
  while (!in.done()) {
    const std::vector<long long> board = in.numbers("board", 3);
    const int number = static_cast<int>(board[0]);
    state.HEARD[number] = board[1];
    state.BOARDS[number] = in.bytes(board[2]);
  }
  return state;
}

void SAVESTATE(const std::string& folder, const LEAGUESTATE& state) {
  std::size_t size = 256 + state.MEMBERS.size();
  for (const auto& entry : state.BOARDS) {
    size += 64 + entry.second.size();
  }
  std::string text;
  text.reserve(size);
  text += kVersion;
  text += "digest " + std::to_string(state.DIGEST) + "\n";
  if (!state.SIGNATURE.empty()) {
    text += "signature " + state.SIGNATURE + "\n";
  }
  if (!state.MEMBERS.empty()) {
    text += "members " + std::to_string(state.MEMBERS.size()) + "\n";
    text += state.MEMBERS;
  }
  for (const auto& [number, packet] : state.BOARDS) {
    const auto heard = state.HEARD.find(number);
    text += "board " + std::to_string(number) + " " +
            std::to_string(heard == state.HEARD.end() ? 0 : heard->second) + " " +
            std::to_string(packet.size()) + "\n";
    text += packet;
  }
  SAVEFILE(STATEFILE(folder), text);
}

LEAGUESTATE RECOVERSTATE(const std::string& folder, std::string& setAside) {
  try {
    return READSTATE(folder);
  } catch (const FatalError&) {
  }
  FolderLock lock;
  // Read again: an import may have replaced it meanwhile.
  try {
    return READSTATE(folder);
  } catch (const FatalError& e) {
    setAside = "League state " + std::string(e.what()) + ": " + putAside(folder);
  }
  return LEAGUESTATE{};
}

std::vector<LEAGUEMEMBER> MEMBERLIST(const LEAGUECONFIG& league, const LEAGUESTATE& state) {
  if (!league.COORDINATING()) {
    return listed(state.MEMBERS);
  }
  std::vector<LEAGUEMEMBER> members = {
      LEAGUEMEMBER{league.BOARD, league.ADDRESS, league.COORDINATORKEY, league.NAME}};
  members.insert(members.end(), league.MEMBERS.begin(), league.MEMBERS.end());
  return members;
}

std::vector<LEAGUEBOARD> OTHERBOARDS(const LEAGUECONFIG& league, const LEAGUESTATE& state) {
  std::vector<LEAGUEBOARD> boards;
  for (const LEAGUEMEMBER& member : MEMBERLIST(league, state)) {
    const auto packet = state.BOARDS.find(member.BOARD);
    PACKET read;
    if (member.BOARD == league.BOARD || packet == state.BOARDS.end() ||
        !READPACKET(packet->second, read, BOARDPACKETMAX).empty()) {
      continue;
    }
    boards.push_back(LEAGUEBOARD{member.NAME, state.HEARD.at(member.BOARD), std::move(read.BOARD)});
  }
  return boards;
}

std::vector<LEAGUERANK> LEAGUERANKING(const LEAGUECONFIG& league,
                                      const std::vector<LEAGUEHERO>& own,
                                      const std::vector<LEAGUEBOARD>& others) {
  std::vector<LEAGUERANK> ranks;
  rank(ranks, own, league.NAME);
  for (const LEAGUEBOARD& board : others) {
    rank(ranks, board.STATE.HEROES, board.NAME);
  }
  std::stable_sort(ranks.begin(), ranks.end(), [](const LEAGUERANK& a, const LEAGUERANK& b) {
    return a.HERO.EXPERIENCE > b.HERO.EXPERIENCE;
  });
  return ranks;
}
