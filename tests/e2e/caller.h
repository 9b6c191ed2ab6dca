#pragma once
// A caller driven through the real game: the roster a returning caller starts from, the
// roads to the battle-cry question and to the command prompt, a fight fought to its end,
// the numbers the screen tells, and what the operating system says of the game's process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/terminal.h"

namespace caller {
// Tess has 300 Steel in hand and 100 in the bank; Grim is another hero.
constexpr const char* kRoster =
    "2\n"
    "Tess\nTess\nOnward!\n0\n"
    "14 12 12 12 11 12 500 2 20 3 2 300  3 100 1 0 0\n"
    "Grim\nGrim\nNone shall pass.\n0\n"
    "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n";
// Tess after a deposit, on the first visit of a new game day.
constexpr const char* kTessDeposited = "14 12 12 12 11 12 500 2 20 3 2 0  2 400 1 0 0\n";

// A new caller: from the start with these arguments past the credits to the battle-cry
// question.
inline void reachBattleCry(PtyTerminal& term, const std::string& folder,
                           const std::vector<std::string>& args) {
  term.start(folder, args);
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  ASSERT_TRUE(term.waitForPrompt(">")) << term.screenText();
}

inline void reachBattleCry(PtyTerminal& term, const std::string& folder,
                           const std::string& params = "params.txt") {
  reachBattleCry(term, folder, std::vector<std::string>{params});
}

// The battle cry given and confirmed, on to the pause before the character sheet.
inline void giveBattleCry(PtyTerminal& term, const std::string& cry) {
  term.send(cry + "\r");
  ASSERT_TRUE(term.answer("Is this correct?", "y")) << term.screenText();
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
}

// Past the pause before the character sheet to the command prompt.
inline void passToCommandPrompt(PtyTerminal& term) {
  term.send(" ");
  ASSERT_TRUE(term.waitForPrompt("Command (?):")) << term.screenText();
}

// A returning caller: from the start, past the credits and the login's pause, to the
// command prompt.
inline void reachCommandPrompt(PtyTerminal& term, const std::string& folder,
                               const std::string& params = "params.txt") {
  term.start(folder, {params});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  ASSERT_TRUE(term.waitForPrompt("[Pause]")) << term.screenText();
  passToCommandPrompt(term);
}

// A command key at the command prompt, and the wait for the prompt it leads to.
inline void command(PtyTerminal& term, const std::string& key, const std::string& prompt) {
  ASSERT_TRUE(term.answer("Command (?):", key)) << term.screenText();
  ASSERT_TRUE(term.waitForPrompt(prompt)) << term.screenText();
}

// Battles at every combat prompt and leaves every drop lying, until the fight is over:
// back at the command prompt (true), or the game gone with the hero (false).
inline bool fightToTheEnd(PtyTerminal& term) {
  for (int pass = 0; pass < 100; ++pass) {
    switch (term.waitForPrompt({"(B,F,S):", "Do you want to get it?", "Command (?):"})) {
      case 0:
        term.send("b");
        break;
      case 1:
        term.send("n");
        break;
      case 2:
        return true;
      default:
        return false;
    }
  }
  ADD_FAILURE() << "the fight does not end\n" << term.screenText();
  return false;
}

// The whole number the screen shows right after `text`; read only once the prompt after
// it has been waited for.
inline long shownAfter(const PtyTerminal& term, const std::string& text) {
  const std::string screen = term.screenText();
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) {
    ADD_FAILURE() << "not shown: " << text << "\n" << screen;
    return 0;
  }
  return std::stol(screen.substr(at + text.size()));
}

// From the command prompt: the quit command, confirmed.
inline void quit(PtyTerminal& term) {
  ASSERT_TRUE(term.answer("Command (?):", "q")) << term.screenText();
  ASSERT_TRUE(term.answer("LEAVE ESMOR? Are you sure?", "y")) << term.screenText();
}

// The process whose working folder is `folder` (the game started there), other than
// `other`; -1 if none.
inline pid_t gameIn(const std::string& folder, pid_t other = -1) {
  const auto wanted = std::filesystem::canonical(folder);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::error_code error;
    const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", error);
    const std::string name = entry.path().filename().string();
    if (!error && cwd == wanted && name != std::to_string(getpid()) &&
        name != std::to_string(other)) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return -1;
}

// Processor time the process has used, user and system, in clock ticks.
inline long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the name in parentheses, which may hold blanks: utime and stime are the
  // 12th and 13th of them.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int n = 1; n <= 13 && rest >> field; ++n) {
    if (n == 12) {
      utime = std::stol(field);
    } else if (n == 13) {
      stime = std::stol(field);
    }
  }
  return utime + stime;
}

// Ticks used over one second of waiting.
inline long ticksOverASecond(pid_t pid) {
  const long before = cpuTicks(pid);
  sleep(1);
  return cpuTicks(pid) - before;
}
}  // namespace caller
