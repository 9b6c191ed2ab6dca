#include "kit/keys.h"

#include <string_view>

namespace {
constexpr unsigned char kEscape = 27;

// Second codes of the keys without a character, by the sequence after ESC. Terminals
// differ: xterm and PuTTY send ESC [ or ESC O forms, the Linux console ESC [ [ for F1 to
// F5, SyncTERM and NetRunner the ANSI-BBS forms ESC [ K, ESC [ V, ESC [ U and ESC [ @.
struct SecondCode {
  std::string_view sequence;
  unsigned char code;
};
constexpr SecondCode kSecondCodes[] = {
    {"[A", 72},   {"[B", 80},   {"[C", 77},   {"[D", 75},    {"[H", 71},    {"[F", 79},
    {"[K", 79},   {"[V", 73},   {"[U", 81},   {"[@", 82},    {"OA", 72},    {"OB", 80},
    {"OC", 77},   {"OD", 75},   {"OH", 71},   {"OF", 79},    {"OP", 59},    {"OQ", 60},
    {"OR", 61},   {"OS", 62},   {"Ot", 63},   {"[1~", 71},   {"[2~", 82},   {"[3~", 83},
    {"[4~", 79},  {"[5~", 73},  {"[6~", 81},  {"[7~", 71},   {"[8~", 79},   {"[11~", 59},
    {"[12~", 60}, {"[13~", 61}, {"[14~", 62}, {"[15~", 63},  {"[17~", 64},  {"[18~", 65},
    {"[19~", 66}, {"[20~", 67}, {"[21~", 68}, {"[23~", 133}, {"[24~", 134}, {"[[A", 59},
    {"[[B", 60},  {"[[C", 61},  {"[[D", 62},  {"[[E", 63}};

// 0 for a sequence of no known key.
unsigned char secondCode(std::string_view sequence) {
  for (const SecondCode& k : kSecondCodes) {
    if (sequence == k.sequence) {
      return k.code;
    }
  }
  return 0;
}

// Length of the escape sequence at the start of s (ESC included), 0 if it is cut short.
std::size_t sequenceLength(std::string_view s) {
  if (s.size() < 2) {
    return 0;
  }
  if (s[1] == 'O') {
    return s.size() >= 3 ? 3 : 0;
  }
  if (s[1] != '[') {
    return 1;  // a lone ESC followed by an ordinary key
  }
  if (s.size() > 2 && s[2] == '[') {
    return s.size() >= 4 ? 4 : 0;
  }
  for (std::size_t i = 2; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x40 && c <= 0x7e) {
      return i + 1;
    }
  }
  return 0;
}
}  // namespace

void KeyDecoder::decode(std::string& bytes, std::deque<unsigned char>& keys, bool complete) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == kEscape) {
      std::size_t length = sequenceLength(std::string_view(bytes).substr(i));
      if (length == 0 && !complete) {
        break;
      }
      if (length <= 1) {
        keys.push_back(kEscape);
        length = 1;
      } else if (unsigned char code = secondCode(std::string_view(bytes).substr(i + 1, length - 1));
                 code != 0) {
        keys.push_back(0);
        keys.push_back(code);
      }
      i += length;
      afterReturn_ = false;
      continue;
    }
    ++i;
    if ((c == 10 || c == 0) && afterReturn_) {
      afterReturn_ = false;
      continue;
    }
    afterReturn_ = c == 13;
    if (c == 10) {
      c = 13;
    } else if (c == 127) {
      c = 8;
    }
    keys.push_back(c);
  }
  bytes.erase(0, i);
}
