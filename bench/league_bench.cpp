// The league at scale, without a mailer: the size of a member's packet and of the
// coordinator's digest, and the processor time a member's board takes to import a digest
// of 10, 100 and 1,000 boards of 30 heroes each (checked, merged and saved; and as the
// command does it, without the score bulletins), a visit to read it, and the board's
// score bulletins that the import then writes.
//   league_bench [--quick]
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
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
// Processor time of this process, in milliseconds: what the import costs the board,
// whatever else the machine runs.
double processorMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A board as full as the game lets it be: 30 heroes with names of 30 characters, four
// news lines of 60 and 30 fight records of 80; the heroes of a later round have more
// experience.
BOARDSTATE fullBoard(int board, int round) {
  BOARDSTATE s{board, "12/13/26", {}, {}, {}};
  for (int i = 0; i < 30; ++i) {
    std::string name = "Hero " + std::to_string(i) + " of board " + std::to_string(board);
    name.resize(30, '.');
    s.HEROES.push_back({name, 1e6 - i * 1000.0 - board + round, 20, 100 + i, 50, i % 7 == 0});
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
  std::string before;  // the digest of the round before
  std::string digest;
};

// The coordinator's digest of round SEQUENCE, every board's packet of that round.
std::string digestOf(const std::vector<std::string>& secrets,
                     const std::vector<LEAGUEMEMBER>& members, unsigned long long sequence) {
  std::vector<std::string> packets;
  for (std::size_t n = 1; n < secrets.size(); ++n) {
    const std::string body =
        BOARDBODY("Bench League", sequence, fullBoard(static_cast<int>(n), sequence));
    packets.push_back(SIGNEDPACKET(body, SIGN(body, secrets[n])));
  }
  const std::string listBody = MEMBERSBODY("Bench League", sequence, members);
  const std::string list = SIGNEDPACKET(listBody, SIGN(listBody, secrets[1]));
  std::vector<std::string_view> parts = {list};
  parts.insert(parts.end(), packets.begin(), packets.end());
  const std::string body = DIGESTBODY("Bench League", sequence, parts);
  return SIGNEDPACKET(body, SIGN(body, secrets[1]));
}

// A league of BOARDS boards; the digests as the coordinator sends them to board 2.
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
  League league;
  league.before = digestOf(secrets, members, 99);
  league.digest = digestOf(secrets, members, 100);
  LEAGUECONFIG& c = league.member;
  c.FOLDER = folder;
  c.INBOUND = folder + "in";
  c.SYSOPLOG = folder + "sysop.log";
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
  for (const LEAGUEHERO& h : fullBoard(2, 100).HEROES) {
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
  const double start = processorMs();
  CHECKEDPACKET checked;
  if (!CHECKPACKET(league.member, league.digest, checked).empty()) {
    std::fprintf(stderr, "the digest is refused\n");
    std::exit(1);
  }
  checkMs = processorMs() - start;
  LEAGUESTATE state = READSTATE(league.member.FOLDER);
  std::string why;
  MERGEPACKET(league.member, checked, state, 1, why);
  SAVESTATE(league.member.FOLDER, state);
  return processorMs() - start;
}

void writeFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() ||
      std::fclose(f) != 0) {
    std::fprintf(stderr, "%s cannot be written\n", path.c_str());
    std::exit(1);
  }
}

// The import as the command does it, without the score bulletins, onto the state the
// round before left: the digest read from the inbound, checked, merged, saved and
// removed; milliseconds.
double importCommand(const League& league) {
  std::filesystem::remove(STATEFILE(league.member.FOLDER));
  CHECKEDPACKET before;
  LEAGUESTATE state;
  std::string why;
  if (!CHECKPACKET(league.member, league.before, before).empty() ||
      MERGEPACKET(league.member, before, state, 1, why) != MERGED::APPLIED) {
    std::fprintf(stderr, "the digest before is refused\n");
    std::exit(1);
  }
  SAVESTATE(league.member.FOLDER, state);
  writeFile(league.member.INBOUND + "/00000100.shl", league.digest);
  std::ostringstream report;
  const double start = processorMs();
  const int status = IMPORTPACKETS(league.member, report);
  const double ms = processorMs() - start;
  if (status != 0 || report.str() != "Applied 1 league packet, refused 0.\n") {
    std::fprintf(stderr, "the import failed: %s", report.str().c_str());
    std::exit(1);
  }
  return ms;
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
  std::filesystem::create_directory(folder + "data");
  std::filesystem::create_directory(folder + "in");

  const std::string member =
      SIGNEDPACKET(BOARDBODY("Bench League", 100, fullBoard(2, 100)), std::string(128, '0'));
  std::printf("A member's packet of 30 heroes, 4 news lines and 30 fight records: %zu bytes\n\n",
              member.size());
  std::printf(
      "Processor time, median of the runs:\n\n| boards | digest | import: check | import: "
      "check, merge, save | import as the command, without the bulletins | visit: read for the "
      "rankings | bulletins: made, written | bulletins' size "
      "|\n|---|---|---|---|---|---|---|---|\n");
  const int runs = quick ? 1 : 5;
  for (int boards : {10, 100, 1000}) {
    if (quick && boards > 10) {
      break;
    }
    const League league = simulate(boards, folder);
    makeGameFolder(league);
    std::vector<double> whole, check, command, read, publish;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
      double checkMs = 0;
      whole.push_back(importOnce(league, checkMs));
      check.push_back(checkMs);
      command.push_back(importCommand(league));
      const double start = processorMs();
      const std::size_t shown = OTHERBOARDS(league.member, READSTATE(folder)).size();
      read.push_back(processorMs() - start);
      if (shown != static_cast<std::size_t>(boards - 1)) {
        std::fprintf(stderr, "%zu boards shown of %d\n", shown, boards - 1);
        return 1;
      }
      publish.push_back(bulletinsOnce(league, bytes));
    }
    std::printf(
        "| %d | %zu bytes | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %zu bytes |\n",
        boards, league.digest.size(), median(check), median(whole), median(command), median(read),
        median(publish), bytes);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
