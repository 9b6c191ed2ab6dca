// The league's state as imports leave it, from other boards' packets: read, and shown as
// the news and the league's rankings of a member's board.
#include <cstdio>
#include <filesystem>

#include "fuzz/harness.h"
#include "kit/door.h"
#include "league/packet.h"
#include "league/view.h"

namespace {
const std::string kLeague =
    "league = Storm League\nboard = 2\nname = Rusty Anchor\n"
    "address = 1:1/2\ncoordinator = 1:1/1\ncoordinator key = " +
    std::string(64, 'a') + "\noutbound = out\ninbound = in\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  freshVisit();
  const std::string text = asText(data, size);
  PACKET packet;
  if (READPACKET(text, packet, DIGESTMAX).empty()) {
    for (std::string_view part : packet.PARTS) {
      PACKET inner;
      READPACKET(part, inner, DIGESTMAX);
    }
  }
  std::filesystem::create_directory("league");
  putFile("league.ini", kLeague);
  putFile("league/state.txt", text);
  SYSOPF = std::fopen(SYSOPFFN.c_str(), "a");
  survive({"league/state.txt"}, [] {
    LEAGUENEWS();
    LEAGUERANKINGS();
  });
  return 0;
}
