// The score bulletins of any names, news and fights: lines of the input in turn a hero's
// shown name, a news line and a fight. No format may let a byte through as markup or
// control: plain text stays printable, the ANSI file holds no control byte but its own
// colour sequences and line ends, the JSON none at all; the terminal bulletins fit one
// screen and hold nothing a board reads as a code of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "publish/render.h"

namespace {
void require(bool held) {
  if (!held) {
    std::abort();
  }
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Printable bytes and CR LF line ends, 23 lines at most; in an ANSI file also ESC [ digits
// ; m, and the PC's bytes above 127. No "|" or "@" or "`", no "%" before a letter, no "ú["
// for a board to read.
void checkTerminal(const std::string& text, bool ansi) {
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    require(c != '|' && c != '@' && c != '`' && !(c == '%' && isLetter(next)) &&
            !(c == 0xA3 && next == '['));
    if (c == '\r') {
      require(i + 1 < text.size() && text[i + 1] == '\n');
      require(++lines <= 23);
      ++i;
    } else if (ansi && c == 0x1b) {
      const std::size_t end = text.find_first_not_of("0123456789;", i + 2);
      require(text.compare(i, 2, "\x1b[") == 0 && end != std::string::npos && text[end] == 'm');
      i = end;
    } else {
      require(c >= 32 && c != 127 && (ansi || c < 127));
    }
  }
}

void checkJson(const std::string& text) {
  for (unsigned char c : text) {
    require(c >= 32 || c == '\n');
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SCOREBOARD board;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int n = 0; !rest.empty(); ++n) {
    const std::size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (n == 0) {
      board.DAY = line;
    } else if (n % 3 == 1 && board.HEROES.size() < 30) {
      PLAYERTYPE hero;
      hero.PSEUDO = line.substr(0, 30);
      hero.R = static_cast<double>(line.size());
      hero.WINS = n;
      hero.STATUS = n % 2;
      board.HEROES.push_back(hero);
    } else if (n % 3 == 2) {
      board.NEWS.push_back(line.substr(0, 240));
    } else {
      board.FIGHTS.push_back(line.substr(0, 80));
    }
  }
  const std::string madeAt = "2026-12-11T12:00:00+00:00";
  checkTerminal(RENDERBULLETIN(board, BulletinFormat::kAns, madeAt), true);
  checkTerminal(RENDERBULLETIN(board, BulletinFormat::kAsc, madeAt), false);
  checkJson(RENDERBULLETIN(board, BulletinFormat::kJson, madeAt));
  const std::string page = RENDERBULLETIN(board, BulletinFormat::kHtml, madeAt);
  require(page.find("<script") == std::string::npos && page.find("<img") == std::string::npos);
  return 0;
}
