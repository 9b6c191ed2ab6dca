#include "kit/keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {
using Keys = std::vector<unsigned char>;

struct Case {
  const char* what;
  std::vector<std::string> reads;  // as the bytes arrive, one read after another
  Keys keys;
};

// Decodes the reads one by one, then once more with nothing left to come.
Keys decoded(const std::vector<std::string>& reads) {
  KeyDecoder decoder;
  std::string bytes;
  std::deque<unsigned char> keys;
  for (const std::string& read : reads) {
    bytes += read;
    decoder.decode(bytes, keys, false);
  }
  decoder.decode(bytes, keys, true);
  EXPECT_TRUE(bytes.empty());
  return Keys(keys.begin(), keys.end());
}

std::string shown(const std::vector<std::string>& reads) {
  std::string text;
  for (const std::string& read : reads) {
    for (unsigned char c : read) {
      text +=
          c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
    }
    text += " | ";
  }
  return text;
}
}  // namespace

TEST(KeysTest, WhatCallerTerminalsSendBecomesTheKeysOfAPcKeyboard) {
  const Case cases[] = {
      {"SyncTERM up", {"\x1b[A"}, {0, 72}},
      {"SyncTERM home", {"\x1b[H"}, {0, 71}},
      {"SyncTERM end", {"\x1b[K"}, {0, 79}},
      {"SyncTERM page up", {"\x1b[V"}, {0, 73}},
      {"SyncTERM page down", {"\x1b[U"}, {0, 81}},
      {"SyncTERM insert", {"\x1b[@"}, {0, 82}},
      {"SyncTERM F1", {"\x1bOP"}, {0, 59}},
      {"SyncTERM F5", {"\x1bOt"}, {0, 63}},
      {"SyncTERM delete and backspace", {"\x7f\b"}, {8, 8}},
      {"NetRunner left, right", {"\x1b[D\x1b[C"}, {0, 75, 0, 77}},
      {"NetRunner F5, F12", {"\x1b[15~\x1b[24~"}, {0, 63, 0, 134}},
      {"PuTTY home, end", {"\x1b[1~\x1b[4~"}, {0, 71, 0, 79}},
      {"PuTTY insert, delete", {"\x1b[2~\x1b[3~"}, {0, 82, 0, 83}},
      {"PuTTY page up, page down", {"\x1b[5~\x1b[6~"}, {0, 73, 0, 81}},
      {"PuTTY F1, F4", {"\x1b[11~\x1b[14~"}, {0, 59, 0, 62}},
      {"PuTTY backspace", {"\x7f"}, {8}},
      {"xterm application keys", {"\x1bOA\x1bOB\x1bOH\x1bOF"}, {0, 72, 0, 80, 0, 71, 0, 79}},
      {"xterm home, end", {"\x1b[H\x1b[F"}, {0, 71, 0, 79}},
      {"xterm F6, F10, F11", {"\x1b[17~\x1b[21~\x1b[23~"}, {0, 64, 0, 68, 0, 133}},
      {"xterm control-up, no key of a PC: nothing of it is typed", {"\x1b[1;5Ax"}, {'x'}},
      {"Linux console F1, F5", {"\x1b[[A\x1b[[E"}, {0, 59, 0, 63}},
      {"Linux console home, end", {"\x1b[1~\x1b[4~"}, {0, 71, 0, 79}},
      {"telnet's CR NUL", {"a\r", std::string("\0b", 2)}, {'a', 13, 'b'}},
      {"CR LF", {"\r\n"}, {13}},
      {"CR LF in two reads", {"\r", "\n"}, {13}},
      {"a line feed alone", {"\n"}, {13}},
      {"two Enters", {"\r\r\n\n"}, {13, 13, 13}},
      {"a NUL not after a CR", {std::string("x\0", 2)}, {'x', 0}},
      {"a key between CR and LF", {"\rx\n"}, {13, 'x', 13}},
      {"a sequence between CR and LF", {"\r\x1b[A\n"}, {13, 0, 72, 13}},
      {"a sequence cut by the reads", {"\x1b", "[", "1", "5~"}, {0, 63}},
      {"ESC alone", {"\x1b"}, {27}},
      {"ESC before a key", {"\x1bx"}, {27, 'x'}},
      {"ESC twice before a sequence", {"\x1b\x1b[A"}, {27, 0, 72}},
      {"a sequence that never ends", {"\x1b[1"}, {27, '[', '1'}},
      {"ESC O with nothing after", {"\x1bO"}, {27, 'O'}},
      {"high bytes of PC characters", {"\x81\xe1"}, {0x81, 0xe1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decoded(c.reads), c.keys) << c.what << ": " << shown(c.reads);
  }
}

TEST(KeysTest, AnEscapeSequenceCutShortWaitsForItsRest) {
  KeyDecoder decoder;
  std::string bytes = "a\x1b[1";
  std::deque<unsigned char> keys;
  decoder.decode(bytes, keys, false);
  EXPECT_EQ(bytes, "\x1b[1");
  EXPECT_EQ(keys, std::deque<unsigned char>{'a'});
  bytes += "~";
  decoder.decode(bytes, keys, false);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(keys, (std::deque<unsigned char>{'a', 0, 71}));
}
