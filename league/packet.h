#pragma once
// The league's packets: line-based text, versioned, each one signed. A board's packet
// tells its heroes and news; the member list names the boards and their keys; a digest
// carries the member list and every board's packet, each as its board signed it. New
// kinds (hero fights between boards) come as new types beside these.
//
//   stormhallow-league 1
//   type board | members | digest
//   league NAME
//   sequence N                       newer packets have higher numbers
//   board N / day MM/DD/YY           a board's packet
//   hero EXPERIENCE LEVEL WINS LOSSES alive|slain NAME    best first, at most 30
//   news TEXT / record TEXT          at most 4 and 30
//   member BOARD ADDRESS KEY NAME    the member list
//   part BYTES, then the BYTES of a packet     a digest
//   signature HEX                    Ed25519, of every byte before this line

#include <string>
#include <string_view>
#include <vector>

#include "league/config.h"

constexpr std::size_t BOARDPACKETMAX = 16 * 1024;
constexpr std::size_t DIGESTMAX = 32 * 1024 * 1024;
constexpr int NEWSMAX = 4;

struct LEAGUEHERO {
  std::string NAME;
  double EXPERIENCE = 0;
  long LEVEL = 0;
  long WINS = 0;
  long LOSES = 0;
  bool SLAIN = false;
};

// What a board tells the league of itself.
struct BOARDSTATE {
  int BOARD = 0;
  std::string DAY;
  std::vector<LEAGUEHERO> HEROES;
  std::vector<std::string> NEWS;
  std::vector<std::string> RECORDS;
};

struct PACKET {
  std::string TYPE;
  std::string LEAGUE;
  unsigned long long SEQUENCE = 0;
  std::string_view TEXT;                // the whole packet
  std::string_view BODY;                // the bytes signed
  std::string SIGNATURE;                // 128 hex digits
  BOARDSTATE BOARD;                     // type board
  std::vector<LEAGUEMEMBER> MEMBERS;    // type members
  std::vector<std::string_view> PARTS;  // type digest: packets as their boards signed them
};

// The text to be signed of each type; SIGNEDPACKET adds the signature line.
std::string BOARDBODY(const std::string& LEAGUE, unsigned long long SEQUENCE,
                      const BOARDSTATE& STATE);
std::string MEMBERSBODY(const std::string& LEAGUE, unsigned long long SEQUENCE,
                        const std::vector<LEAGUEMEMBER>& MEMBERS);
std::string DIGESTBODY(const std::string& LEAGUE, unsigned long long SEQUENCE,
                       const std::vector<std::string_view>& PARTS);
std::string SIGNEDPACKET(std::string BODY, const std::string& SIGNATURE);

// Reads a packet of at most MAX bytes into OUT, whose views point into TEXT. Gives what
// is wrong with it, or nothing. Names and texts come out as the game takes a caller's.
std::string READPACKET(std::string_view TEXT, PACKET& OUT, std::size_t MAX);
// The sequence number of a packet read before, from its head alone; 0 when it has none.
unsigned long long PACKETSEQUENCE(std::string_view TEXT);
