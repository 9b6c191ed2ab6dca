// The score bulletins' web page at its widest, for the browser tests: thirty heroes with
// names of thirty letters and no blank, the largest figures, a league's hundred best and a
// thousand boards' best under names as long, news and fights without a blank to wrap at,
// and colours a sysop's news may choose.
//   bulletin_page FILE
#include <cstdio>
#include <string>

#include "publish/render.h"

namespace {
PLAYERTYPE widest(const std::string& name, int n) {
  PLAYERTYPE hero;
  hero.PSEUDO = name;
  hero.R = 28;
  hero.EXPERIENCE = 999999999.0 - n;
  hero.WINS = 9999;
  hero.LOSES = 9999;
  hero.STATUS = n % 3 == 0 ? 1 : 0;
  return hero;
}

std::string letters(char first, int n) {
  std::string text(30, first);
  text.replace(text.size() - std::to_string(n).size(), std::string::npos, std::to_string(n));
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bulletin_page FILE\n");
    return 2;
  }
  SCOREBOARD board;
  board.DAY = "12/11/26";
  board.BOARD = letters('B', 0);
  for (int n = 1; n <= 30; ++n) {
    board.HEROES.push_back(widest(letters('W', n), n));
  }
  board.NEWS = {std::string(60, 'N'),
                "\x01KBlack on black\x01N \x01"
                "7\x01H\x01YYellow on grey\x01N",
                "\x03"
                "4" +
                    std::string(58, 'Y'),
                ""};
  for (int n = 1; n <= 30; ++n) {
    board.FIGHTS.push_back(std::string(80, 'F'));
  }
  board.LEAGUE = letters('L', 0);
  for (int n = 1; n <= 100; ++n) {
    board.LEAGUERANKS.push_back({widest(letters('H', n), n), letters('B', n)});
  }
  for (int n = 1; n <= 1000; ++n) {
    board.LEAGUEBOARDS.push_back({widest(letters('H', n), n), letters('B', n)});
  }
  board.LEAGUEHEROCOUNT = 30000;
  const std::string page =
      RENDERBULLETIN(board, BulletinFormat::kHtml, "2026-12-13T01:18:13+01:00");
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fwrite(page.data(), 1, page.size(), out) != page.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
