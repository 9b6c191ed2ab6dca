#pragma once
// A league of three boards in one test folder: the coordinator (board 1, 1:1/1) and two
// members (2 at 1:1/2, 3 at 1:1/3), each a small game folder with its own key, league.ini,
// outbound and inbound; and packets made and signed as the boards would.

#include <filesystem>
#include <string>
#include <vector>

#include "league/config.h"
#include "league/keys.h"
#include "league/packet.h"
#include "tests/flow/game_world.h"

class LeagueWorld : public GameWorld {
 protected:
  static constexpr int kBoards = 3;
  static constexpr const char* kNames[kBoards + 1] = {"", "Hub of Storms", "Rusty Anchor",
                                                      "Blue Lantern"};

  // The game folder of board N, from the test folder, ending in '/'.
  static std::string boardFolder(int n) { return "board" + std::to_string(n) + "/"; }
  std::string absolute(int n) const { return folder + "/" + boardFolder(n); }

  void makeLeague() {
    for (int n = 1; n <= kBoards; ++n) {
      const std::string b = boardFolder(n);
      std::filesystem::create_directories(b + "league");
      std::filesystem::create_directories(b + "in");
      std::filesystem::create_directories(b + "out");
      std::string fault;
      key[n] = MAKEKEY(b + "league/board.key", fault);
      ASSERT_FALSE(key[n].empty()) << fault;
      secret[n] = READKEY(b + "league/board.key", fault);
      writeFile(b + "data/characte.hlw", rosterFile({{"Ann" + std::to_string(n), 1000.0 * n},
                                                     {"Bo" + std::to_string(n), 10}}));
      writeFile(b + "data/date.hlw", std::string(kToday) + "\n");
      writeFile(b + "data/record.hlw", "1\nAnn fought Bo and won.\n");
      // In colour, as a sysop writes it: the other boards get the words alone.
      writeFile(b + "text/bullet.hlw",
                "\x03"
                "3News of board " +
                    std::to_string(n) +
                    ".\x01"
                    "0\n\n\n\n");
    }
    for (int n = 1; n <= kBoards; ++n) {
      writeLeagueIni(n, "");
    }
  }

  void writeLeagueIni(int n, const std::string& extra) {
    std::string text = "league = Storm League\nboard = " + std::to_string(n) +
                       "\nname = " + kNames[n] + "\naddress = 1:1/" + std::to_string(n) +
                       "\ncoordinator = 1:1/1\ncoordinator key = " + key[1] +
                       "\noutbound = out\ninbound = in\n";
    if (n == 1) {
      for (int m = 2; m <= kBoards; ++m) {
        text += "member = " + std::to_string(m) + " 1:1/" + std::to_string(m) + " " + key[m] + " " +
                kNames[m] + "\n";
      }
    }
    writeFile(boardFolder(n) + "league.ini", text + extra);
  }

  LEAGUECONFIG config(int n) {
    LEAGUECONFIG league;
    std::vector<std::string> faults;
    EXPECT_EQ(READLEAGUE(absolute(n), league, faults), LEAGUEFILE::READY)
        << (faults.empty() ? "" : faults[0]);
    return league;
  }

  // A board's packet as board SIGNER signs it.
  std::string boardPacket(int signer, unsigned long long sequence, const BOARDSTATE& state,
                          const std::string& league = "Storm League") {
    const std::string body = BOARDBODY(league, sequence, state);
    return SIGNEDPACKET(body, SIGN(body, secret[signer]));
  }
  static BOARDSTATE stateOf(int board, const std::vector<LEAGUEHERO>& heroes,
                            const std::vector<std::string>& news = {}) {
    return BOARDSTATE{board, "12/11/26", heroes, news, {}};
  }
  std::vector<LEAGUEMEMBER> members() const {
    std::vector<LEAGUEMEMBER> list;
    for (int n = 1; n <= kBoards; ++n) {
      list.push_back({n, FTNADDRESS{1, 1, n, 0}, key[n], kNames[n]});
    }
    return list;
  }
  // The coordinator's digest of these board packets, its member list first.
  std::string digest(unsigned long long sequence, const std::vector<std::string>& boards,
                     const std::vector<LEAGUEMEMBER>& list) {
    const std::string membersBody = MEMBERSBODY("Storm League", sequence, list);
    const std::string listed = SIGNEDPACKET(membersBody, SIGN(membersBody, secret[1]));
    std::vector<std::string_view> parts = {listed};
    parts.insert(parts.end(), boards.begin(), boards.end());
    const std::string body = DIGESTBODY("Storm League", sequence, parts);
    return SIGNEDPACKET(body, SIGN(body, secret[1]));
  }
  std::string digest(unsigned long long sequence, const std::vector<std::string>& boards) {
    return digest(sequence, boards, members());
  }

  std::string key[kBoards + 1];
  std::string secret[kBoards + 1];
};
