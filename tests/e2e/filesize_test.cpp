// A file-size limit (ulimit -f) below what a save writes: the save fails with an error,
// never by the signal. The old file stays whole, no temporary file is left, and a fatal
// error names the file; only the roster's backup may fail and let the visit go on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace {
constexpr const char* kSaved[] = {"data/characte.hlw", "data/characte.bak", "data/date.hlw",
                                  "data/record.hlw", "text/bullet.hlw"};

// Today as the game's day file holds it (the game runs at UTC), taken away from midnight
// so that the visit cannot begin another day.
std::string today() {
  std::time_t now = std::time(nullptr);
  const long toMidnight = 86400 - now % 86400;
  if (toMidnight < 30) {
    sleep(static_cast<unsigned>(toMidnight + 1));
    now = std::time(nullptr);
  }
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &utc);
  return text;
}

void passTheCredits(PtyTerminal& term, const std::string& folder) {
  term.start(folder, {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
}

void quit(PtyTerminal& term, const std::string& folder) {
  caller::reachCommandPrompt(term, folder);
  caller::quit(term);
}

void fightGrim(PtyTerminal& term, const std::string& folder) {
  caller::reachCommandPrompt(term, folder);
  caller::command(term, "a", "Enter the rank # of your opponent:");
  term.send("2\r");
  ASSERT_TRUE(term.waitFor("You are attacked by a Grim.")) << term.screenText();
  caller::fightToTheEnd(term);
}

void postNews(PtyTerminal& term, const std::string& folder) {
  caller::reachCommandPrompt(term, folder);
  caller::command(term, "e", "Do you wish to enter a News Bulletin?");
  term.send("y");
  for (const char* line : {"1>", "2>", "3>", "4>"}) {
    ASSERT_TRUE(term.answer(line, std::string(50, 'n') + "\r")) << term.screenText();
  }
  ASSERT_TRUE(term.answer("Is the bulletin correct?", "y")) << term.screenText();
}

struct Case {
  const char* name;
  void (*drive)(PtyTerminal&, const std::string&);
  bool newDay;          // the day file holds an old day
  bool crlfRoster;      // the roster on file has CR LF line ends, longer than it is saved
  long limit;           // bytes; 0: the length of the roster as the visit saves it
  const char* failing;  // what the fatal error names; nullptr: the visit ends well
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The roster the visit saves: Tess has used one of her three visits.
std::string savedRoster() {
  std::string roster = caller::kRoster;
  roster.replace(roster.find("300  3"), 6, "300  2");
  return roster;
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c == '\n' ? "\r\n" : std::string(1, c);
  }
  return out;
}
}  // namespace

class FileSizeLimit : public testing::TestWithParam<Case> {};

TEST_P(FileSizeLimit, TheSaveFailsCleanlyOrGoesThrough) {
  const Case& c = GetParam();
  GameFolder game;
  game.writeParams("Tess");
  const std::string roster = c.crlfRoster ? withCrLf(caller::kRoster) : caller::kRoster;
  game.write("data/characte.hlw", roster);
  if (!c.newDay) {
    game.write("data/date.hlw", today() + "\n");
  }
  game.write("data/record.hlw", "2\nGrim conquered a hero of old\nTess conquered Grim once\n");
  std::string before[std::size(kSaved)];
  for (std::size_t i = 0; i < std::size(kSaved); ++i) {
    before[i] = game.read(kSaved[i]);
  }

  PtyTerminal term;
  term.fileSizeLimit = c.limit > 0 ? c.limit : static_cast<long>(savedRoster().size());
  c.drive(term, game.path());
  const int status = term.waitExit();

  for (const char* file : kSaved) {
    EXPECT_FALSE(std::filesystem::exists(game.path() + "/" + file + ".tmp")) << file;
  }
  if (c.failing == nullptr) {
    EXPECT_EQ(status, 0) << term.screenText();
    EXPECT_EQ(game.read("data/characte.hlw"), savedRoster());
    EXPECT_EQ(game.read("data/characte.bak"), before[1]) << "a backup too large was written";
    return;
  }
  EXPECT_EQ(status, 2) << term.screenText();
  EXPECT_NE(term.screenText().find(std::string(c.failing) + ": cannot be written (File too large)"),
            std::string::npos)
      << term.screenText();
  // Every file as it was: the failed one whole, and nothing saved after it.
  for (std::size_t i = 0; i < std::size(kSaved); ++i) {
    EXPECT_EQ(game.read(kSaved[i]), before[i]) << kSaved[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachSavedFile, FileSizeLimit,
    testing::Values(Case{"Roster", quit, false, false, 100, "data/characte.hlw"},
                    Case{"Backup", quit, false, true, 0, nullptr},
                    // Whichever of the new day's files is saved first.
                    Case{"NewDay", passTheCredits, true, false, 8, ".hlw"},
                    Case{"FightRecords", fightGrim, false, false, 60, "data/record.hlw"},
                    Case{"News", postNews, false, false, 100, "text/bullet.hlw"}),
    [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });
