// The PC characters on the line, byte for byte, in each character set and locale; the
// sysop's command line (the character set and the random source), which the game reads
// before it touches anything; and a locale that leaves the numbers of the data files
// alone.
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
// The 128 bytes of the PC set above 127, 32 to a row, each row between bars.
std::vector<std::string> highRows() {
  std::vector<std::string> rows;
  for (int first = 128; first < 256; first += 32) {
    std::string row = "|";
    for (int byte = first; byte < first + 32; ++byte) {
      row += static_cast<char>(byte);
    }
    rows.push_back(row + "|");
  }
  return rows;
}

std::string systemUtf8(const std::string& pc) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  std::string in = pc;
  std::string out(in.size() * 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return out.substr(0, out.size() - outLeft);
}

std::map<std::string, std::string> filesOf(const GameFolder& game) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game.path())) {
    const std::string path = std::filesystem::relative(entry.path(), game.path()).string();
    files[path] = entry.is_regular_file() ? game.read(path) : "(folder)";
  }
  return files;
}

enum class Sent { kRaw, kUtf8, kAscii };
}  // namespace

class CharsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.writeParams("Tess");
    std::string news;
    for (const std::string& row : highRows()) {
      news += row + "\n";
    }
    game.write("text/bullet.hlw", news + "End of the news.\n");
  }
  GameFolder game;
};

// Without the option: UTF-8 in a UTF-8 locale, the PC bytes as they are otherwise.
TEST_F(CharsetTest, TheNewsGoesOutInTheCharsetChosenWhateverTheLocale) {
  const struct {
    std::vector<std::string> args;
    const char* lang;
    Sent sent;
  } cases[] = {
      {{"params.txt"}, "C", Sent::kRaw},
      {{"params.txt"}, "C.UTF-8", Sent::kUtf8},
      {{"--charset", "cp437", "params.txt"}, "C.UTF-8", Sent::kRaw},
      {{"--charset=utf8", "params.txt"}, "C", Sent::kUtf8},
      {{"--charset=ascii", "params.txt"}, "C.UTF-8", Sent::kAscii},
      {{"--charset", "ascii", "params.txt"}, "C", Sent::kAscii},
  };
  for (const auto& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args) + " in " + c.lang;
    PtyTerminal term;
    term.env["LANG"] = c.lang;
    term.env["TERM"] = nullptr;
    term.start(game.path(), c.args);
    ASSERT_TRUE(term.answer("[Pause]", " ")) << shown << "\n" << term.screenText();
    ASSERT_TRUE(term.waitFor("End of the news.")) << shown << "\n" << term.screenText();
    ASSERT_NE(term.waitForPrompt(std::vector<std::string>{"[Pause]", ">"}), -1)
        << shown << "\n"
        << term.screenText();
    const std::string& bytes = term.transcript();
    for (const std::string& row : highRows()) {
      if (c.sent == Sent::kRaw) {
        EXPECT_NE(bytes.find(row), std::string::npos) << shown;
      } else if (c.sent == Sent::kUtf8) {
        EXPECT_NE(bytes.find(systemUtf8(row)), std::string::npos) << shown;
      }
    }
    if (c.sent == Sent::kAscii) {
      for (const char* row :
           {"|CueaaaaceeeiiiAAEaAooouuyOUcLYPf|", "|aiounNao?--%%!<>###|++++++|+++++|",
            "|++++-++++++++=+++++++++++++#####|", "|asGpSsutFOOd8fen=+><||/~o..vn2# |"}) {
        EXPECT_NE(bytes.find(row), std::string::npos) << shown << ": " << row;
      }
      EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(),
                               [](char b) { return static_cast<unsigned char>(b) > 127; }))
          << shown << ": a byte above 127";
    }
    term.signal(SIGHUP);
    EXPECT_EQ(term.waitExit(), 0) << shown;
  }
}

// A wrong name is the sysop's to mend: nothing is written, not a file, not a byte to the
// terminal beyond the message, and the terminal's modes are not touched.
TEST_F(CharsetTest, AnUnknownNameIsRefusedBeforeAnythingIsTouched) {
  constexpr const char* kCharset =
      "stormhallow: unknown character set \"ebcdic\" (choose cp437, utf8 or ascii)\r\n";
  constexpr const char* kRandom =
      "stormhallow: unknown random source \"clock\" (choose fixed or system)\r\n";
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--charset=ebcdic", "params.txt"}, kCharset},
      {{"--charset", "ebcdic", "params.txt"}, kCharset},
      {{"--random=clock", "params.txt"}, kRandom},
      {{"--charset=cp437", "--random", "clock", "params.txt"}, kRandom},
      {{"--idle", "10m", "params.txt"},
       "stormhallow: idle limit \"10m\" is not a whole number of seconds (0 to 86400)\r\n"},
  };
  const std::map<std::string, std::string> before = filesOf(game);
  for (const auto& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    PtyTerminal term;
    term.start(game.path(), c.args);
    EXPECT_EQ(term.waitExit(), 2) << shown;
    EXPECT_EQ(term.transcript(), c.message) << shown;
    EXPECT_TRUE(term.modesAsBefore()) << shown;
    EXPECT_EQ(filesOf(game), before) << shown;
  }
}

TEST_F(CharsetTest, HelpTellsTheOptionAndPlaysNothing) {
  const std::map<std::string, std::string> before = filesOf(game);
  PtyTerminal term;
  term.start(game.path(), {"--help"});
  EXPECT_EQ(term.waitExit(), 0);
  EXPECT_EQ(term.transcript().rfind(
                "usage: stormhallow [--charset NAME] [--random fixed|system] [--idle SECONDS]\r\n"
                "                   [PARAMETER-FILE]\r\n",
                0),
            0u)
      << term.transcript();
  EXPECT_NE(term.transcript().find("--idle SECONDS  ends the visit as a hang-up does"),
            std::string::npos);
  EXPECT_NE(term.transcript().find("cp437  as they are, for PC-character terminals"),
            std::string::npos);
  EXPECT_NE(term.transcript().find("system  a seed from the system's random source"),
            std::string::npos);
  EXPECT_EQ(term.transcript().find('\x1b'), std::string::npos);
  EXPECT_EQ(filesOf(game), before);
}

// A board in a German locale writes numbers with a decimal comma: the game takes only the
// character type from the locale, so its data files read as anywhere else.
TEST(LocaleTest, NumbersInTheDataFilesReadTheSameInAnyLocale) {
  char pattern[] = "/tmp/stormhallow-locale-XXXXXX";
  const std::string locales = mkdtemp(pattern);
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    std::filesystem::remove_all(locales);
    GTEST_SKIP() << "no German locale can be made here";
  }
  GameFolder game;
  game.writeParams("Tess");
  // 299.5 Steel is shown as 300, a half away from zero.
  game.write("data/characte.hlw",
             "1\nTess\nTess\nOnward!\n0\n"
             "14 12 12 12 11 12 500 2 20 3 2 299.5  3 100 1 0 0\n");
  PtyTerminal term;
  term.env["LOCPATH"] = locales.c_str();
  term.env["LC_ALL"] = "de_DE.UTF-8";
  term.start(game.path(), {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  EXPECT_TRUE(term.waitFor("Steel  (in hand): 300")) << term.screenText();
  term.signal(SIGHUP);
  EXPECT_EQ(term.waitExit(), 0);
  std::filesystem::remove_all(locales);
}
