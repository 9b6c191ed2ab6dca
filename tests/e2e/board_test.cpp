// The game on a board's line: terminals that know only plain ANSI, modes the board left
// set, a board that stops reading the moment the game ends, the parameter file on
// standard input, and the sysop guide's door script as a board runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
bool isPlainSgr(const std::string& parameters) {
  std::size_t start = 0;
  while (start <= parameters.size()) {
    std::size_t end = parameters.find(';', start);
    if (end == std::string::npos) {
      end = parameters.size();
    }
    const std::string p = parameters.substr(start, end - start);
    const int n = p.empty() ? 0 : std::atoi(p.c_str());
    if (!(n == 0 || n == 1 || (n >= 30 && n <= 37) || (n >= 40 && n <= 47))) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// The first escape sequence or control code in `bytes` that a plain ANSI terminal of a
// board caller does not know; "" when there is none. It knows the cursor's position and
// its four moves, erasing the screen and the line, SGR with bold and the eight colours,
// and the question of where the cursor is, which the game asks at its end.
std::string beyondPlainAnsi(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 32 || c == '\a' || c == '\b' || c == '\n' || c == '\r') {
      continue;
    }
    if (c != 27 || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      return bytes.substr(i, 2);
    }
    // ESC [, parameter bytes, intermediate bytes, the final byte.
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) {
      ++end;
    }
    const std::string sequence = bytes.substr(i, end + 1 - i);
    const std::string parameters = bytes.substr(i + 2, end - i - 2);
    const char final = end < bytes.size() ? bytes[end] : '\0';
    const bool numbers = parameters.find_first_not_of("0123456789;") == std::string::npos;
    const bool plain = numbers && (std::string("HABCDK").find(final) != std::string::npos ||
                                   (final == 'J' && parameters == "2") ||
                                   (final == 'm' && isPlainSgr(parameters)) ||
                                   (final == 'n' && parameters == "6"));
    if (!plain) {
      return sequence;
    }
    i = end;
  }
  return "";
}

// A full roster: thirty heroes, none of them the caller's.
std::string fullRoster() {
  std::string roster = "30\n";
  for (int n = 1; n <= 30; ++n) {
    const std::string name = "Hero" + std::to_string(n);
    roster += name + "\n" + name + "\nOnward!\n0\n12 12 12 12 12 12 0 1 15 1 1 100  3 0 0 0 0\n";
  }
  return roster;
}
}  // namespace

TEST(PlainAnsiTest, TheCheckKnowsThePlainSetFromTheRest) {
  const struct {
    const char* bytes;
    const char* beyond;
  } cases[] = {
      {"\x1b[1;1H\x1b[2J\x1b[K\x1b[0;1;37;44mHi\r\n\x1b[3A\x1b[B\x1b[12C\x1b[D\x1b[6n", ""},
      {"\x1b[5b", "\x1b[5b"},
      {"\x1b[3d", "\x1b[3d"},
      {"\x1b[2S", "\x1b[2S"},
      {"\x1b[L", "\x1b[L"},
      {"\x1b[10m", "\x1b[10m"},
      {"\x1b[39;49m", "\x1b[39;49m"},
      {"\x1b[?25l", "\x1b[?25l"},
      {"\x1b(B", "\x1b("},
      {"\x1b[J", "\x1b[J"},
      {"\x0e", "\x0e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(beyondPlainAnsi(c.bytes), c.beyond) << c.bytes;
  }
}

// Unset, dumb, the system's "ansi" (which uses far more than a board caller's terminal
// knows) or a name the system does not know: the game's own plain description.
TEST(PlainAnsiTest, BoardTerminalsGetOnlyThePlainSet) {
  for (const char* name : {static_cast<const char*>(nullptr), "dumb", "ansi", "ansi-bbs"}) {
    const std::string shown = name == nullptr ? "(unset)" : name;
    GameFolder game;
    game.writeParams("Tess");
    PtyTerminal term;
    term.env["TERM"] = name;
    term.start(game.path(), {"params.txt"});
    ASSERT_TRUE(term.waitForPrompt("[Pause]")) << shown << "\n" << term.screenText();
    EXPECT_EQ(beyondPlainAnsi(term.transcript()), "") << shown;
    EXPECT_NE(term.find("Stormhallow 2.0 Credits").first, -1) << shown;
    term.signal(SIGHUP);
    EXPECT_EQ(term.waitExit(), 0) << shown;
  }
}

// Screens, scrolling, a fight, the menu and the end of a visit, with TERM unset.
TEST(PlainAnsiTest, AWholeVisitSendsOnlyThePlainSet) {
  GameFolder game;
  game.writeParams("Tess");
  game.write("data/characte.hlw", caller::kRoster);
  PtyTerminal term;
  term.env["TERM"] = nullptr;
  caller::reachCommandPrompt(term, game.path());
  caller::command(term, "?", "Command (?):");
  caller::command(term, "l", "Command (?):");
  caller::command(term, "1", "(B,F,S):");
  ASSERT_TRUE(caller::fightToTheEnd(term));
  caller::quit(term);
  ASSERT_EQ(term.waitExit(), 0);
  EXPECT_EQ(beyondPlainAnsi(term.transcript()), "");
}

// A board's terminal as it is left: CR to LF, the eighth bit stripped, flow control, and
// odd control keys.
void boardModes(termios& modes) {
  modes.c_iflag |= ICRNL | ISTRIP | IXON | IXANY;
  modes.c_cc[VERASE] = _POSIX_VDISABLE;
  modes.c_cc[VKILL] = 0x7f;
  modes.c_cc[VINTR] = 4;
  modes.c_cc[VMIN] = 18;
  modes.c_cc[VTIME] = 21;
}

// Stripped of its eighth bit, the é of a UTF-8 terminal (C3 A9) would be "C)".
TEST(BoardModesTest, KeysArriveAsTypedAndTheModesComeBack) {
  GameFolder game;
  game.writeParams("Tess");
  PtyTerminal term;
  term.boardModes = boardModes;
  caller::reachBattleCry(term, game.path());
  caller::giveBattleCry(term, "Hi\xc3\xa9!");
  caller::passToCommandPrompt(term);
  caller::quit(term);
  ASSERT_EQ(term.waitExit(), 0);
  EXPECT_EQ(game.read("data/characte.hlw").rfind("1\nTess\nTess\nHi!\n0\n", 0), 0u)
      << game.read("data/characte.hlw");
  EXPECT_TRUE(term.modesAsBefore());
}

// However a visit ends, the board has read all of it by the time the game is gone.
TEST(LastWordsTest, ABoardThatStopsReadingAtTheEndStillGetsEverything) {
  const struct {
    const char* end;
    std::function<void(GameFolder&)> setUp;
    std::function<void(PtyTerminal&, const std::string&)> lead;  // to the last key
    std::vector<const char*> lastWords;                          // one of them
  } cases[] = {
      {"death in battle",
       [](GameFolder& game) {
         game.write("data/characte.hlw",
                    "1\nTess\nTess\nOnward!\n0\n"
                    "1 12 1 1 12 12 0 1 1 1 1 100  3 10 0 0 0\n");
       },
       [](PtyTerminal& term, const std::string& folder) {
         caller::reachCommandPrompt(term, folder);
         caller::command(term, "1", "(B,F,S):");
         term.send(std::string(40, 'b'));
       },
       {"Return This Knight To Orvane's Breast....", "You Hath Been Slain!!",
        "Return Soon Brave Warrior!", "May Valmire Be With You!!"}},
      {"roster full",
       [](GameFolder& game) { game.write("data/characte.hlw", fullRoster()); },
       [](PtyTerminal& term, const std::string& folder) {
         term.start(folder, {"params.txt"});
         ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
       },
       {"The Gods of Esmor Disapprove of your actions!"}},
      {"fatal error",
       [](GameFolder& game) { game.write("data/characte.hlw", "many\n"); },
       [](PtyTerminal& term, const std::string& folder) {
         term.start(folder, {"params.txt"});
         ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
       },
       {"characte.hlw, line 1"}},
      {"no parameter file",
       [](GameFolder&) {},
       [](PtyTerminal& term, const std::string& folder) { term.start(folder, {"nowhere.txt"}); },
       {"Parameter file not found."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    GameFolder game;
    game.writeParams("Tess");
    c.setUp(game);
    PtyTerminal term;
    c.lead(term, game.path());
    EXPECT_NE(term.waitExitLikeABoard(), -1);
    EXPECT_TRUE(std::any_of(c.lastWords.begin(), c.lastWords.end(), [&term](const char* text) {
      return term.find(text).first != -1;
    })) << term.screenText();
    // Its question of the cursor's place is the last thing the game writes.
    EXPECT_TRUE(term.transcript().ends_with("\x1b[6n"));
    EXPECT_TRUE(term.modesAsBefore());
  }
}

// Without an argument the 19 lines come from standard input, typed or piped; what
// follows them is the caller's keys, here the one that ends the credits' pause.
TEST(StandardInputTest, NineteenLinesAreReadThenTheVisitGoesOn) {
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "piped" : "typed");
    GameFolder game;
    game.writeParams("Tess");
    PtyTerminal term;
    term.inputFromPipe = piped;
    term.start(game.path(), {});
    const std::string input = game.read("params.txt") + " ";
    if (piped) {
      term.sendInput(input);
    } else {
      term.send(input);
    }
    ASSERT_TRUE(term.waitFor("Enter your new Battle Cry.")) << term.screenText();
    EXPECT_TRUE(term.running());
    term.signal(SIGHUP);
    EXPECT_EQ(term.waitExit(), 0);
  }
}

namespace {
// The first shell script of the guide's section `heading`, its folders replaced by these.
std::string guideScript(const std::string& heading, const std::string& gameFolder,
                        const std::string& gamesFolder) {
  std::ifstream in(std::string(SOURCE_DIR) + "/doc/SYSOP.md");
  const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t section = guide.find("\n### " + heading + "\n");
  const std::size_t begin = guide.find("```sh\n", section);
  const std::size_t end = guide.find("```\n", begin + 6);
  if (section == std::string::npos || begin == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no script in the guide's section " << heading;
    return "";
  }
  std::string script = guide.substr(begin + 6, end - begin - 6);
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"/srv/bbs/doors/stormhallow", gameFolder},
        {"/usr/local/games/", gamesFolder + "/"}}) {
    for (std::size_t at = script.find(from); at != std::string::npos;
         at = script.find(from, at + to.size())) {
      script.replace(at, from.size(), to);
    }
  }
  return script;
}
}  // namespace

// Each board's door script as the guide gives it, run as that board runs it: from the
// board's own folder, with the node's drop file as the board names it, and the TERM the
// daemon was started with. The caller gets plain ANSI, and the log is the one the drop
// file names (a DOOR32.SYS names none).
TEST(GuideScriptTest, EachBoardsScriptPlaysPlainAnsiAndKeepsItsLog) {
  const struct {
    const char* board;
    const char* sample;
    const char* dropFile;
    const char* log;
  } cases[] = {
      {"WWIV", "chain.txt", "chain.txt", "text/inst-001.log"},
      {"Synchronet", "door32.sys", "DOOR32.SYS", "text/sysop.log"},
      {"Mystic", "door32.sys", "door32.sys", "text/sysop.log"},
      {"ENiGMA\u00bd", "door32.sys", "DOOR32.SYS", "text/sysop.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    GameFolder game;
    const std::string script = game.path() + "/stormhallow.sh";
    game.write("stormhallow.sh", guideScript(c.board, game.path(),
                                             std::filesystem::path(STORMHALLOW_BIN).parent_path()));
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string node = game.path() + "/node1";
    std::filesystem::create_directory(node);
    std::filesystem::copy_file(std::string(SOURCE_DIR) + "/tests/fixtures/samples/" + c.sample,
                               node + "/" + c.dropFile);

    PtyTerminal term;
    term.binary = script;
    term.env["TERM"] = "xterm-256color";
    caller::reachBattleCry(term, node, std::vector<std::string>{c.dropFile});
    caller::giveBattleCry(term, "Onward");
    caller::passToCommandPrompt(term);
    caller::quit(term);
    ASSERT_EQ(term.waitExit(), 0);
    EXPECT_EQ(beyondPlainAnsi(term.transcript()), "");
    EXPECT_EQ(game.read(c.log), "   #*#*# TESTER Played Stormhallow.\n");
    EXPECT_FALSE(std::filesystem::exists(node + "/text"));
  }
}
