#pragma once
// The 19-line parameter file a board writes for a caller, as the tests and the benchmarks
// hand it to the game.

#include <string>

struct BoardCaller {
  std::string user;
  bool sysop = false;
  int width = 80;
  bool colour = true;
};

inline std::string parameterFile(const BoardCaller& caller) {
  const auto flag = [](bool on) { return on ? "1\n" : "0\n"; };
  return "1\n" + caller.user + "\nReal Name\n\n30\nM\n0\n12/10/26\n" +
         std::to_string(caller.width) + "\n25\n" + (caller.sysop ? "255\n" : "30\n") + "0\n" +
         flag(caller.sysop) + flag(caller.colour) + "1\n3600\n/bbs/gfiles\n/bbs/data\nsysop.log\n";
}
