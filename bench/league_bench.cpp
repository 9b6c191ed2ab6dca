// The league at scale, without a mailer: the size of a member's packet and of the
// coordinator's digest, and the time a member's board takes to import a digest of 10, 100
// and 1,000 boards of 30 heroes each (checked, merged and saved), a visit to read it, and
// the board's score bulletins that the import then writes.
//   league_bench [--quick]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/text.h"
#include "kit/textfile.h"
#include "league/exchange.h"
#include "league/keys.h"
#include "league/packet.h"
#include "league/state.h"
#include "publish/bulletins.h"

namespace {
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A board as full as the game lets it be: 30 heroes with names of 30 characters, four
// news lines of 60 and 30 fight records of 80.
BOARDSTATE fullBoard(int board) {
  BOARDSTATE s{board, "12/13/26", {}, {}, {}};
  for (int i = 0; i < 30; ++i) {
    std::string name = "Hero " + std::to_string(i) + " of board " + std::to_string(board);
    name.resize(30, '.');
    s.HEROES.push_back({name, 1e6 - i * 1000.0 - board, 20, 100 + i, 50, i % 7 == 0});
  }
  for (int i = 0; i < 4; ++i) {
    s.NEWS.push_back(std::string(60, static_cast<char>('a' + i)));
  }
  for (int i = 0; i < 30; ++i) {
    s.RECORDS.push_back(std::string(80, 'r'));
  }
  return s;
}

struct League {
  LEAGUECONFIG member;
  std::string digest;
};

// A league of BOARDS boards; the digest as the coordinator sends it to board 2.
League simulate(int boards, const std::string& folder) {
  std::vector<std::string> secrets(static_cast<std::size_t>(boards) + 1);
  std::vector<LEAGUEMEMBER> members;
  for (int n = 1; n <= boards; ++n) {
    const std::string file = folder + "key";
    std::string fault;
    const std::string key = MAKEKEY(file, fault);
    secrets[static_cast<std::size_t>(n)] = READKEY(file, fault);
    ::unlink(file.c_str());
    members.push_back({n, FTNADDRESS{1, 1, n, 0}, key, "Board number " + std::to_string(n)});
  }
  std::vector<std::string> packets;
  for (int n = 1; n <= boards; ++n) {
    const std::string body = BOARDBODY("Bench League", 100, fullBoard(n));
    packets.push_back(SIGNEDPACKET(body, SIGN(body, secrets[static_cast<std::size_t>(n)])));
  }
  const std::string listBody = MEMBERSBODY("Bench League", 100, members);
  const std::string list = SIGNEDPACKET(listBody, SIGN(listBody, secrets[1]));
  std::vector<std::string_view> parts = {list};
  parts.insert(parts.end(), packets.begin(), packets.end());
  const std::string body = DIGESTBODY("Bench League", 100, parts);
  League league;
  league.digest = SIGNEDPACKET(body, SIGN(body, secrets[1]));
  LEAGUECONFIG& c = league.member;
  c.FOLDER = folder;
  c.LEAGUE = "Bench League";
  c.BOARD = 2;
  c.NAME = "Board number 2";
  c.ADDRESS = FTNADDRESS{1, 1, 2, 0};
  c.COORDINATOR = FTNADDRESS{1, 1, 1, 0};
  c.COORDINATORKEY = members[0].KEY;
  return league;
}

// The member's game folder: a roster of 30 heroes, the news, the day's fights and its
// league.ini, for the score bulletins.
void makeGameFolder(const League& league) {
  const std::string& folder = league.member.FOLDER;
  std::filesystem::create_directories(folder + "data");
  std::filesystem::create_directories(folder + "text");
  std::filesystem::create_directories(folder + "in");
  std::filesystem::create_directories(folder + "out");
  std::string roster = "30\n";
  int user = 0;
  for (const LEAGUEHERO& h : fullBoard(2).HEROES) {
    roster += "user" + std::to_string(++user) + "\n" + h.NAME + "\nOnward!\n0\n12 12 12 12 12 12 " +
              WHOLE(h.EXPERIENCE) + " 20 15 1 1 100  3 50 100 50 0\n";
  }
  SAVEFILE(folder + "data/characte.hlw", roster);
  SAVEFILE(folder + "data/date.hlw", "12/13/26\n");
  SAVEFILE(folder + "data/record.hlw", "1\nHero 1 conquered Hero 2\n");
  SAVEFILE(folder + "text/bullet.hlw", "The bridge is open.\n\n\n\n");
  SAVEFILE(folder + "league.ini",
           "league = Bench League\nboard = 2\nname = Board number 2\n"
           "address = 1:1/2\ncoordinator = 1:1/1\ncoordinator key = " +
               league.member.COORDINATORKEY + "\noutbound = out\ninbound = in\n");
}

// The score bulletins written anew after an import, as the league's command does; their
// milliseconds of processor time (the machine may be busy with others' work), and their
// bytes in all.
double bulletinsOnce(const League& league, std::size_t& bytes) {
  const std::string bulletins = league.member.FOLDER + "bulletins";
  std::filesystem::remove_all(bulletins);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(league.member.FOLDER);
  const std::clock_t start = std::clock();
  const bool written = PUBLISHBULLETINS();
  const double ms = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  std::filesystem::current_path(before);
  if (!written) {
    std::fprintf(stderr, "the bulletins are not written\n");
    std::exit(1);
  }
  bytes = 0;
  for (const auto& file : std::filesystem::directory_iterator(bulletins)) {
    bytes += file.file_size();
  }
  return ms;
}

// One import of the digest into an empty state: check, merge, save; milliseconds.
double importOnce(const League& league, double& checkMs) {
  std::filesystem::remove(STATEFILE(league.member.FOLDER));
  const auto start = Clock::now();
  CHECKEDPACKET checked;
  if (!CHECKPACKET(league.member, league.digest, checked).empty()) {
    std::fprintf(stderr, "the digest is refused\n");
    std::exit(1);
  }
  checkMs = msSince(start);
  LEAGUESTATE state = READSTATE(league.member.FOLDER);
  MERGEPACKET(league.member, checked, state, 1);
  SAVESTATE(league.member.FOLDER, state);
  return msSince(start);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  char pattern[] = "/tmp/stormhallow-league-bench-XXXXXX";
  const std::string folder = std::string(::mkdtemp(pattern)) + "/";
  std::filesystem::create_directory(folder + "league");

  const std::string member =
      SIGNEDPACKET(BOARDBODY("Bench League", 100, fullBoard(2)), std::string(128, '0'));
  std::printf("A member's packet of 30 heroes, 4 news lines and 30 fight records: %zu bytes\n\n",
              member.size());
  std::printf(
      "| boards | digest | import: check | import: check, merge, save | visit: read "
      "for the rankings | bulletins: made, written (processor) | bulletins' size |\n"
      "|---|---|---|---|---|---|---|\n");
  const int runs = quick ? 1 : 5;
  for (int boards : {10, 100, 1000}) {
    if (quick && boards > 10) {
      break;
    }
    const League league = simulate(boards, folder);
    makeGameFolder(league);
    std::vector<double> whole, check, read, publish;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
      double checkMs = 0;
      whole.push_back(importOnce(league, checkMs));
      check.push_back(checkMs);
      const auto start = Clock::now();
      const std::size_t shown = OTHERBOARDS(league.member, READSTATE(folder)).size();
      read.push_back(msSince(start));
      if (shown != static_cast<std::size_t>(boards - 1)) {
        std::fprintf(stderr, "%zu boards shown of %d\n", shown, boards - 1);
        return 1;
      }
      publish.push_back(bulletinsOnce(league, bytes));
    }
    std::printf("| %d | %zu bytes | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %zu bytes |\n", boards,
                league.digest.size(), median(check), median(whole), median(read), median(publish),
                bytes);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
