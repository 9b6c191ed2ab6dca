#include "league/packet.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "kit/text.h"
#include "store/state.h"

namespace {
constexpr std::string_view kVersion = "stormhallow-league 1";
constexpr std::size_t kExperienceDigits = 320;

std::string header(std::string_view type, const std::string& league, unsigned long long sequence) {
  return std::string(kVersion) + "\ntype " + std::string(type) + "\nleague " +
         CALLERTEXT(league, LEAGUENAMEMAX) + "\nsequence " + std::to_string(sequence) + "\n";
}

// Whole numbers as the packets write them: no sign but a minus, no leading blanks.
bool isWhole(std::string_view text, std::size_t digits) {
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  return text.size() > sign && text.size() - sign <= digits &&
         text.find_first_not_of("0123456789", sign) == std::string_view::npos;
}

bool readLong(std::string_view text, long& out) {
  return isWhole(text, 9) &&
         std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}

// A reader of one packet, line by line.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  bool done() const { return pos_ >= text_.size(); }
  std::size_t pos() const { return pos_; }
  // The next line starts with WORD and a blank: its rest.
  bool next(std::string_view word, std::string_view& rest) {
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      return false;
    }
    std::string_view line = text_.substr(pos_, end - pos_);
    if (!line.starts_with(word) || line.size() <= word.size() || line[word.size()] != ' ') {
      return false;
    }
    rest = line.substr(word.size() + 1);
    pos_ = end + 1;
    return true;
  }
  bool exact(std::string_view line) {
    const std::string_view rest = text_.substr(pos_);
    if (rest.starts_with(line) && rest.substr(line.size()).starts_with('\n')) {
      pos_ += line.size() + 1;
      return true;
    }
    return false;
  }
  std::string_view take(std::size_t bytes) {
    std::string_view part = text_.substr(pos_, bytes);
    pos_ += part.size();
    return part;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The next word of REST, and REST after it.
std::string_view word(std::string_view& rest) {
  const std::size_t end = rest.find(' ');
  std::string_view w = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return w;
}

std::string readHero(std::string_view rest, LEAGUEHERO& hero) {
  const std::string_view experience = word(rest);
  const std::string_view level = word(rest);
  const std::string_view wins = word(rest);
  const std::string_view loses = word(rest);
  const std::string_view state = word(rest);
  if (!isWhole(experience, kExperienceDigits) || !readLong(level, hero.LEVEL) ||
      !readLong(wins, hero.WINS) || !readLong(loses, hero.LOSES) ||
      (state != "alive" && state != "slain")) {
    return "a hero line is not EXPERIENCE LEVEL WINS LOSSES alive|slain NAME";
  }
  // Overflows to infinity as the game reads a number, from a copy that ends.
  char digits[kExperienceDigits + 2] = {};
  experience.copy(digits, experience.size());
  hero.EXPERIENCE = std::strtod(digits, nullptr);
  hero.SLAIN = state == "slain";
  hero.NAME = CALLERTEXT(rest, NAMEMAX);
  return "";
}

std::string readBoard(Lines& in, BOARDSTATE& board) {
  std::string_view rest;
  long number = 0;
  if (!in.next("board", rest) || !readLong(rest, number) || number < 1 || number > 65535) {
    return "expected the board's number";
  }
  board.BOARD = static_cast<int>(number);
  if (!in.next("day", rest)) {
    return "expected the board's game day";
  }
  board.DAY = CALLERTEXT(rest, 8);
  while (in.next("hero", rest)) {
    if (board.HEROES.size() == MAXPLAYERS) {
      return "more than 30 heroes";
    }
    board.HEROES.emplace_back();
    if (std::string fault = readHero(rest, board.HEROES.back()); !fault.empty()) {
      return fault;
    }
  }
  while (in.next("news", rest)) {
    if (board.NEWS.size() == NEWSMAX) {
      return "more than 4 news lines";
    }
    board.NEWS.push_back(CALLERTEXT(rest, CRYMAX));
  }
  while (in.next("record", rest)) {
    if (board.RECORDS.size() == MAXRECORDS) {
      return "more than 30 fight records";
    }
    board.RECORDS.push_back(CALLERTEXT(rest, RECORDMAX));
  }
  return "";
}

bool isHex(std::string_view text, std::size_t digits) {
  return text.size() == digits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string readMembers(Lines& in, std::vector<LEAGUEMEMBER>& members) {
  std::string_view rest;
  while (in.next("member", rest)) {
    LEAGUEMEMBER m;
    long number = 0;
    const std::string_view board = word(rest);
    const std::string_view address = word(rest);
    const std::string_view key = word(rest);
    if (!readLong(board, number) || number < 1 || number > 65535 || !READFTN(address, m.ADDRESS) ||
        !isHex(key, 64) || rest.empty()) {
      return "a member line is not BOARD ADDRESS KEY NAME";
    }
    m.BOARD = static_cast<int>(number);
    m.KEY = std::string(key);
    m.NAME = CALLERTEXT(rest, LEAGUENAMEMAX);
    members.push_back(std::move(m));
  }
  return "";
}

std::string readParts(Lines& in, std::vector<std::string_view>& parts, std::size_t max) {
  std::string_view rest;
  while (in.next("part", rest)) {
    long bytes = 0;
    if (!readLong(rest, bytes) || bytes < 1 || static_cast<std::size_t>(bytes) > max) {
      return "a part's length is not a number of bytes within the limit";
    }
    const std::string_view part = in.take(static_cast<std::size_t>(bytes));
    if (part.size() != static_cast<std::size_t>(bytes) || !part.ends_with('\n')) {
      return "a part is cut short";
    }
    parts.push_back(part);
  }
  return "";
}

// The head every packet starts with: version, type, league and sequence.
std::string readHead(Lines& in, PACKET& out) {
  std::string_view rest;
  if (!in.exact(kVersion)) {
    return "not a league packet of version 1";
  }
  if (!in.next("type", rest)) {
    return "expected the packet's type";
  }
  out.TYPE = std::string(rest);
  if (!in.next("league", rest)) {
    return "expected the league's name";
  }
  out.LEAGUE = CALLERTEXT(rest, LEAGUENAMEMAX);
  if (!in.next("sequence", rest) || !isWhole(rest, 19) || rest.starts_with('-') ||
      std::from_chars(rest.data(), rest.data() + rest.size(), out.SEQUENCE).ec != std::errc()) {
    return "expected the packet's sequence number";
  }
  return "";
}
}  // namespace

std::string BOARDBODY(const std::string& league, unsigned long long sequence,
                      const BOARDSTATE& state) {
  std::string text = header("board", league, sequence) + "board " + std::to_string(state.BOARD) +
                     "\nday " + CALLERTEXT(state.DAY, 8) + "\n";
  for (const LEAGUEHERO& h : state.HEROES) {
    text += "hero " + WHOLE(h.EXPERIENCE) + " " + std::to_string(h.LEVEL) + " " +
            std::to_string(h.WINS) + " " + std::to_string(h.LOSES) +
            (h.SLAIN ? " slain " : " alive ") + CALLERTEXT(h.NAME, NAMEMAX) + "\n";
  }
  for (const std::string& line : state.NEWS) {
    text += "news " + CALLERTEXT(line, CRYMAX) + "\n";
  }
  for (const std::string& line : state.RECORDS) {
    text += "record " + CALLERTEXT(line, RECORDMAX) + "\n";
  }
  return text;
}

std::string MEMBERSBODY(const std::string& league, unsigned long long sequence,
                        const std::vector<LEAGUEMEMBER>& members) {
  std::string text = header("members", league, sequence);
  for (const LEAGUEMEMBER& m : members) {
    text += "member " + std::to_string(m.BOARD) + " " + FTNTEXT(m.ADDRESS) + " " + m.KEY + " " +
            CALLERTEXT(m.NAME, LEAGUENAMEMAX) + "\n";
  }
  return text;
}

std::string DIGESTBODY(const std::string& league, unsigned long long sequence,
                       const std::vector<std::string_view>& parts) {
  std::string text = header("digest", league, sequence);
  for (std::string_view part : parts) {
    text += "part " + std::to_string(part.size()) + "\n";
    text += part;
  }
  return text;
}

std::string SIGNEDPACKET(std::string body, const std::string& signature) {
  return body + "signature " + signature + "\n";
}

std::string READPACKET(std::string_view text, PACKET& out, std::size_t max) {
  if (text.size() > max) {
    return "larger than " + std::to_string(max) + " bytes";
  }
  Lines in(text);
  std::string_view rest;
  std::string fault = readHead(in, out);
  if (!fault.empty()) {
    return fault;
  }
  if (out.TYPE == "board") {
    fault = readBoard(in, out.BOARD);
  } else if (out.TYPE == "members") {
    fault = readMembers(in, out.MEMBERS);
  } else if (out.TYPE == "digest") {
    fault = readParts(in, out.PARTS, max);
  } else {
    return "of an unknown type \"" + CALLERTEXT(out.TYPE, 20) + "\"";
  }
  if (!fault.empty()) {
    return fault;
  }
  out.BODY = text.substr(0, in.pos());
  if (!in.next("signature", rest) || !isHex(rest, 128)) {
    return "expected the signature";
  }
  if (!in.done()) {
    return "text after the signature";
  }
  out.SIGNATURE = std::string(rest);
  out.TEXT = text;
  return "";
}

unsigned long long PACKETSEQUENCE(std::string_view text) {
  Lines in(text);
  PACKET head;
  return readHead(in, head).empty() ? head.SEQUENCE : 0;
}
