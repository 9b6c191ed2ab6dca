// The sysop's commands on a small game folder: each command, each refusal, values at and
// beyond the hero file's limits, and heroes in a visit held by a real second process.
#include "sysop/commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "store/herofile.h"
#include "sysop/fields.h"
#include "tests/support/other_visit.h"
#include "tests/sysop/sysop_world.h"

namespace {
TEST_F(SysopTest, ListShowsEveryHeroWithItsStateAndWhetherItIsInAVisit) {
  OtherVisit elsewhere("Grim");
  const Outcome run = sysop({"list"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(
      run.out,
      "place  shown name     user name  level  experience  Steel  bank  wins  losses  visits  "
      "state  in a visit\n"
      "    1  TESS THE BOLD  Tess           2         500    300   100     1       0       3  "
      "slain  no\n"
      "    2  Grim           Grim           1          90    210    57     2       1       3  "
      "alive  yes\n"
      "    3  Grim           Ardo           1          10     40     5     0       0       3  "
      "alive  no\n"
      "3 of 30 places taken\n");
  const Outcome json = sysop({"list", "--json"});
  EXPECT_NE(json.out.find("{\"place\": 2, \"shown\": \"Grim\", \"name\": \"Grim\", \"level\": 1, "
                          "\"experience\": 90, \"steel\": 210, \"bank\": 57, \"wins\": 2, "
                          "\"losses\": 1, \"visits\": 3, \"slain\": false, \"in_visit\": true}"),
            std::string::npos)
      << json.out;
}

// A name from a board or a hand edit reaches the shell as text, never as a control code,
// and a script's JSON stays JSON.
TEST_F(SysopTest, NamesWithControlCodesAndQuotesAreShownHarmlessly) {
  writeFile("data/characte.hlw",
            "1\nEv\x1b[2Jil\nSay \"hi\" \\o/\n\n0\n12 12 12 12 12 12 10 1 15 1 1 40  3 5 0 0 0\n");
  const Outcome table = sysop({"list"});
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos);
  EXPECT_NE(table.out.find("Ev\u2190[2Jil"), std::string::npos) << table.out;
  const Outcome json = sysop({"show", "Ev\x1b[2Jil", "--json"});
  EXPECT_NE(json.out.find("\"NAME\": \"Ev\\u001b[2Jil\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"PSEUDO\": \"Say \\\"hi\\\" \\\\o/\""), std::string::npos) << json.out;
}

struct Named {
  const char* asked;
  int status;
  const char* found;  // in the output, or the error
};

TEST_F(SysopTest, AHeroIsNamedByUserNameThenShownNameThenEitherInAnyCase) {
  const Named cases[] = {
      {"Tess", kSysopDone, "TESS THE BOLD: place 1 of 3"},
      {"TESS THE BOLD", kSysopDone, "TESS THE BOLD: place 1 of 3"},
      {"tess the bold", kSysopDone, "TESS THE BOLD: place 1 of 3"},
      {"tess", kSysopDone, "TESS THE BOLD: place 1 of 3"},
      // The user name first: Grim's, not Ardo's shown name.
      {"Grim", kSysopDone, "Grim: place 2 of 3"},
      {"grim", kSysopRefused, "2 heroes answer to \"grim\": give the user name"},
      {"Nobody", kSysopRefused, "no hero answers to \"Nobody\""},
  };
  for (const Named& c : cases) {
    const Outcome run = sysop({"show", c.asked});
    EXPECT_EQ(run.status, c.status) << c.asked;
    EXPECT_NE((run.out + run.err).find(c.found), std::string::npos)
        << c.asked << run.out << run.err;
  }
}

TEST_F(SysopTest, ShowGivesEveryFieldWithItsMeaningAndTheItemsByName) {
  const Outcome run = sysop({"show", "Tess"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  for (const char* line : {"KILLER (slayer)   Grim", "WEAPON            3 (Rusted Shortsword)",
                           "GOLD (steel)      300                    Steel in hand"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  EXPECT_NE(sysop({"show", "Grim"}).out.find("KILLER (slayer)   (none)"), std::string::npos);
}

// Every field of the hero file is explained; a field it gains is never left unexplained.
TEST_F(SysopTest, EveryFieldOfTheHeroFileHasAMeaning) {
  ASSERT_EQ(SYSOPFIELDS().size(), HEROFIELDS.size());
  for (const SYSOPFIELD& f : SYSOPFIELDS()) {
    EXPECT_FALSE(f.meaning.empty()) << f.field->name;
  }
}

struct Setting {
  const char* field;
  const char* value;
  int status;
  const char* expected;  // Grim's record after it, or the error
};

TEST_F(SysopTest, SetTakesWhatTheGameWouldMakeAndRefusesTheRestWithTheRangeAsTyped) {
  const Setting cases[] = {
      {"steel", "1e3", kSysopDone, "12 12 12 12 12 12 90 1 15 1 1 1000  3 57 2 1 0\n"},
      {"GOLD", "-0.4", kSysopDone, "12 12 12 12 12 12 90 1 15 1 1 0  3 57 2 1 0\n"},
      {"level", "28", kSysopDone, "12 12 12 12 12 12 90 28 15 1 1 210  3 57 2 1 0\n"},
      {"hp", "1", kSysopDone, "12 12 12 12 12 12 90 1 1 1 1 210  3 57 2 1 0\n"},
      {"luck", "6", kSysopDone, "12 12 6 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n"},
      {"Level", "2.5", kSysopDone, "12 12 12 12 12 12 90 2 15 1 1 210  3 57 2 1 0\n"},
      {"weapon", "25", kSysopDone, "12 12 12 12 12 12 90 1 15 25 1 210  3 57 2 1 0\n"},
      {"armour", "0.6", kSysopDone, "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n"},
      {"visits", "-32768", kSysopDone, "12 12 12 12 12 12 90 1 15 1 1 210  -32768 57 2 1 0\n"},
      {"visits", "3", kSysopDone, "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n"},
      {"plus", "32767", kSysopDone, "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 32767\n"},
      {"shown", "Grim the Grey", kSysopDone, "Grim\nGrim the Grey\nNone shall pass.\n0\n"},
      {"cry", "", kSysopDone, "Grim\nGrim\n\n0\n"},
      {"status", "1", kSysopDone, "Grim\nGrim\nNone shall pass.\n1\n\n12 12"},
      {"weapon", "26", kSysopRefused,
       "WEAPON: expected the weapon number (from 1 to 25), found \"26\""},
      {"vehicle", "0.4", kSysopRefused,
       "VEHICLE: expected the armour number (from 1 to 25), found \"0.4\""},
      {"level", "99", kSysopRefused, "R: expected the level (from 1 to 28), found \"99\""},
      {"level", "0.4", kSysopRefused, "R: expected the level (from 1 to 28), found \"0.4\""},
      {"steel", "-5", kSysopRefused, "GOLD: expected the steel in hand (0 or more), found \"-5\""},
      {"GOLD", "-12.5", kSysopRefused, "(0 or more), found \"-12.5\""},
      {"bank", "-1e3", kSysopRefused, "BANK: expected the steel in the bank (0 or more)"},
      {"hp", "-4", kSysopRefused, "SHIELD: expected the hit points (1 or more), found \"-4\""},
      {"hp", "0.4", kSysopRefused, "SHIELD: expected the hit points (1 or more), found \"0.4\""},
      {"strength", "5", kSysopRefused, "STRENGTH: expected the strength (6 or more)"},
      {"exp", "-1", kSysopRefused, "EXPERIENCE: expected the experience (0 or more)"},
      {"wins", "-2", kSysopRefused, "WINS: expected the wins (0 or more)"},
      {"status", "2", kSysopRefused, "STATUS: expected the status (0 or 1), found \"2\""},
      {"visits", "4", kSysopRefused, "FLIGHTS: expected the visits left (from -32768 to 3)"},
      {"flights", "-32769", kSysopRefused, "expected the visits left (from -32768 to 3)"},
      {"shown", "", kSysopRefused, "PSEUDO: expected the shown name (1 to 30 letters"},
      {"flights", "1.5", kSysopRefused, "expected the visits left (a whole number), found \"1.5\""},
      {"gold", "1e999", kSysopRefused, "too large to hold"},
      {"bank", "lots", kSysopRefused, "BANK: expected the steel in the bank (a number)"},
      {"bank", "5 6", kSysopRefused, "BANK: expected the steel in the bank (one number)"},
      {"bank", " ", kSysopRefused, "BANK: expected the steel in the bank, found nothing"},
      {"shown", "A name that is longer than thirty", kSysopRefused, "(1 to 30 letters"},
      {"cry", "Two\nlines", kSysopRefused, "GASPD: expected the battle cry (at most 60"},
      {"killer", "Tess", kSysopRefused, "KILLER is kept only while STATUS is 1"},
      {"name", "Greta", kSysopUsage, "NAME is the login key and cannot be set"},
      {"colour", "red", kSysopUsage, "unknown field \"colour\""},
  };
  for (const Setting& c : cases) {
    writeFile("data/characte.hlw", kRoster);
    const Outcome run = sysop({"set", "Grim", c.field, c.value});
    EXPECT_EQ(run.status, c.status) << c.field << " " << c.value << ": " << run.err;
    if (c.status == kSysopDone) {
      EXPECT_NE(readFile("data/characte.hlw").find(c.expected), std::string::npos)
          << c.field << " " << c.value << "\n"
          << readFile("data/characte.hlw");
      EXPECT_TRUE(playable()) << c.field;
    } else {
      EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.field << ": " << run.err;
      EXPECT_EQ(readFile("data/characte.hlw"), kRoster) << c.field;
    }
  }
}

// A slayer is a hero of the roster, and not the slain one.
TEST_F(SysopTest, TheSlayerIsAnotherHeroOnTheRoster) {
  const Setting cases[] = {
      {"slayer", "Ardo", kSysopDone, "Tess\nTESS THE BOLD\nFor Esmor!\n1\nArdo\n"},
      {"slayer", "Nobody", kSysopRefused,
       "KILLER: expected the user name of another hero on the roster (list shows them), found "
       "\"Nobody\""},
      {"slayer", "Tess", kSysopRefused, "another hero on the roster"},
      {"slayer", "grim", kSysopRefused, "another hero on the roster"},
  };
  for (const Setting& c : cases) {
    writeFile("data/characte.hlw", kRoster);
    const Outcome run = sysop({"set", "Tess", c.field, c.value});
    EXPECT_EQ(run.status, c.status) << c.value << ": " << run.err;
    EXPECT_NE((c.status == kSysopDone ? readFile("data/characte.hlw") : run.err).find(c.expected),
              std::string::npos)
        << c.value << run.err;
  }
}

TEST_F(SysopTest, SetSaysWhatTheFieldWasAndIsAndKeepsTheRosterItFoundAsItsBackup) {
  const Outcome run = sysop({"set", "Tess", "hp", "25.5"});
  EXPECT_EQ(run.out, "TESS THE BOLD: SHIELD was \"20\", is now \"26\"\n");
  EXPECT_EQ(readFile("data/characte.bak"), kRoster);
}

TEST_F(SysopTest, DeleteMovesTheHeroesBelowUpAndKeepsTheFightRecords) {
  const Outcome run = sysop({"delete", "Grim", "--yes"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(run.out, "Grim is off the roster; 2 of 30 places are taken.\n");
  EXPECT_EQ(readFile("data/characte.hlw"), "2\n" + kTess + kTessNumbers + kArdo);
  EXPECT_EQ(readFile("data/record.hlw"), "1\nGrim conquered Ardo\n");
  EXPECT_TRUE(playable());
}

struct Asked {
  std::vector<std::string> args;
  bool terminal;
  const char* answer;
  int status;
};

// A change that cannot be undone by a visit asks first at a terminal, and needs --yes
// where there is none to ask at.
TEST_F(SysopTest, DeleteNewsAndRerollAskFirst) {
  const Asked cases[] = {
      {{"delete", "Ardo"}, false, "", kSysopUsage},
      {{"delete", "Ardo"}, true, "n\n", kSysopRefused},
      {{"delete", "Ardo"}, true, "", kSysopRefused},
      {{"news", "Hello"}, false, "y\n", kSysopUsage},
      {{"news", "Hello"}, true, "no\n", kSysopRefused},
      {{"reroll"}, false, "", kSysopUsage},
      {{"reroll"}, true, "N\n", kSysopRefused},
  };
  const std::string bulletin = readFile("text/bullet.hlw");
  for (const Asked& c : cases) {
    const Outcome run = sysop(c.args, c.terminal, c.answer);
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.answer << run.err;
    EXPECT_EQ(readFile("data/characte.hlw"), kRoster) << c.args[0];
    EXPECT_EQ(readFile("text/bullet.hlw"), bulletin) << c.args[0];
  }
  const Outcome yes = sysop({"delete", "Ardo"}, true, "y\n");
  EXPECT_EQ(yes.status, kSysopDone) << yes.err;
  EXPECT_NE(yes.out.find("Take Grim (user name Ardo, level 1) off the roster? [y/N] "),
            std::string::npos)
      << yes.out;
}

TEST_F(SysopTest, NewsIsFourLinesOfSixtyAsACallersEntryIs) {
  const std::string sixty(60, 'x');
  const Outcome run = sysop({"news", "--yes", "Hail, heroes!", sixty + "cut"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(readFile("text/bullet.hlw"), "Hail, heroes!\n" + sixty + "\n\n\n");
  EXPECT_EQ(sysop({"news", "--yes", "a", "b", "c", "d", "e"}).status, kSysopUsage);
  const Outcome control = sysop({"news", "--yes", "ok", "bell\a"});
  EXPECT_EQ(control.status, kSysopRefused);
  EXPECT_NE(control.err.find("line 2 of the news holds a character a caller cannot type and "
                             "that is no colour code"),
            std::string::npos)
      << control.err;
  // Two dashes after "--" are news, not an option.
  EXPECT_EQ(sysop({"news", "--yes", "--", "--- Feast tonight ---"}).status, kSysopDone);
  EXPECT_EQ(readFile("text/bullet.hlw"), "--- Feast tonight ---\n\n\n\n");
  EXPECT_TRUE(playable());
}

// The sysop's colour codes, as the sysop's own screens take them; anything else that is
// no character a caller can type stays out of the file.
TEST_F(SysopTest, NewsTakesTheColourCodesAndSaysWhenALineIsCut) {
  const std::string coloured =
      "\x03"
      "2Feast\x01H\x01N tonight";
  const Outcome run = sysop({"news", "--yes", coloured});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(readFile("text/bullet.hlw"), coloured + "\n\n\n\n");
  EXPECT_EQ(run.out, "The news now reads:\n1> ^C2Feast^AH^AN tonight\n2> \n3> \n4> \n");
  EXPECT_NE(readFile("bulletins/scores.json").find("\"Feast tonight\""), std::string::npos);

  // Cut at 60, never inside a code: the code that would lose its character goes too.
  const std::string long59 = std::string(59, 'x') +
                             "\x03"
                             "2tail";
  const Outcome cut = sysop({"news", "--yes", "short", long59});
  ASSERT_EQ(cut.status, kSysopDone) << cut.err;
  EXPECT_EQ(readFile("text/bullet.hlw"), "short\n" + std::string(59, 'x') + "\n\n\n");
  EXPECT_EQ(cut.out.substr(0, cut.out.find('\n')),
            "Line 2 is longer than 60 characters (colour codes count) and is cut to \"" +
                std::string(59, 'x') + "\".");

  for (const std::string& bad :
       {std::string("\x03"), std::string("end\x01"), std::string("\x03\x07"), std::string("\x01Z"),
        std::string("\x1b[2J")}) {
    EXPECT_EQ(sysop({"news", "--yes", bad}).status, kSysopRefused) << ::testing::PrintToString(bad);
  }
  EXPECT_EQ(readFile("text/bullet.hlw"), "short\n" + std::string(59, 'x') + "\n\n\n");
  EXPECT_TRUE(playable());
}

TEST_F(SysopTest, RerollEmptiesTheGameAsTheGamesOwnReRollDoes) {
  const std::string day = readFile("data/date.hlw");
  const Outcome run = sysop({"reroll", "--yes"});
  ASSERT_EQ(run.status, kSysopDone) << run.err;
  EXPECT_EQ(run.out,
            "Character Sheets RE-ROLLED\nFight Records Re-initialized\nBulletin Re-initiazled\n");
  EXPECT_EQ(readFile("data/characte.hlw"), "0\n");
  EXPECT_EQ(readFile("data/characte.bak"), kRoster);
  EXPECT_EQ(readFile("data/record.hlw"), "0\n");
  EXPECT_EQ(readFile("text/bullet.hlw"), "");
  EXPECT_EQ(readFile("data/date.hlw"), day);
  EXPECT_TRUE(playable());
}

TEST_F(SysopTest, RerollIsRefusedWhileAnyVisitIsIn) {
  OtherVisit elsewhere("Ardo");
  const Outcome run = sysop({"reroll", "--yes"});
  EXPECT_EQ(run.status, kSysopRefused);
  EXPECT_EQ(run.err,
            "stormhallow-sysop: Other heroes walk the streets of Esmor just now; the game is not "
            "re-rolled.\n");
  EXPECT_EQ(readFile("data/characte.hlw"), kRoster);
}

// Grim is in a visit on another node: he is not changed behind its back, and everyone
// else is.
TEST_F(SysopTest, AHeroInAVisitIsRefusedAndTheOthersAreChanged) {
  OtherVisit elsewhere("Grim");
  const Outcome set = sysop({"set", "Grim", "steel", "5"});
  EXPECT_EQ(set.status, kSysopRefused);
  EXPECT_EQ(set.err, "stormhallow-sysop: Grim is in Esmor just now and cannot be changed.\n");
  const Outcome gone = sysop({"delete", "Grim", "--yes"});
  EXPECT_EQ(gone.status, kSysopRefused);
  EXPECT_EQ(gone.err, "stormhallow-sysop: Grim is in Esmor just now and cannot be deleted.\n");
  EXPECT_EQ(readFile("data/characte.hlw"), kRoster);
  EXPECT_EQ(sysop({"set", "Ardo", "steel", "5"}).status, kSysopDone);
  EXPECT_EQ(sysop({"delete", "Tess", "--yes"}).status, kSysopDone);
  elsewhere.end();
  EXPECT_EQ(sysop({"set", "Grim", "steel", "5"}).status, kSysopDone);
  EXPECT_EQ(readFile("data/characte.hlw"),
            "2\n" + kGrim + "12 12 12 12 12 12 90 1 15 1 1 5  3 57 2 1 0\n" +
                "Ardo\nGrim\nAlas!\n0\n12 12 12 12 12 12 10 1 15 1 1 5  3 5 0 0 0\n");
}

TEST_F(SysopTest, AFolderThatIsNotPlayableIsRefusedWithTheCheckersReport) {
  writeFile("data/prices.hlw", "ten\n");
  const Outcome run = sysop({"list"});
  EXPECT_EQ(run.status, kSysopUsage);
  EXPECT_NE(
      run.err.find("prices.hlw, line 1: expected the price of item 1 (a number), found \"ten\""),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(": not playable (1 error"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(SysopTest, ACommandLineNotUnderstoodIsOneLineNamingWhatIsWrong) {
  const Asked cases[] = {
      {{"dance"}, false, "stormhallow-sysop: unknown command \"dance\"\n", kSysopUsage},
      {{"list", "--colour"},
       false,
       "stormhallow-sysop: unknown option \"--colour\"\n",
       kSysopUsage},
      {{"show"},
       false,
       "stormhallow-sysop: usage: stormhallow-sysop FOLDER show NAME\n",
       kSysopUsage},
      {{"delete", "Ardo", "--json"},
       false,
       "stormhallow-sysop: --json is for list and show\n",
       kSysopUsage},
  };
  for (const Asked& c : cases) {
    const Outcome run = sysop(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.answer);
  }
  std::ostringstream out;
  std::ostringstream err;
  std::istringstream in;
  EXPECT_EQ(SYSOP({"list"}, {in, out, err, false}), kSysopUsage);
  EXPECT_EQ(err.str(), "stormhallow-sysop: a game folder and a command, please\n");
}

// The score bulletins show each change as soon as it is made.
TEST_F(SysopTest, EveryChangeRewritesTheScoreBulletins) {
  const std::vector<std::pair<std::vector<std::string>, const char*>> steps = {
      {{"set", "Ardo", "shown", "ARDO THE RED"}, "ARDO THE RED"},
      {{"news", "--yes", "Feast tonight!"}, "Feast tonight!"},
      {{"delete", "Tess", "--yes"}, "Grim conquered Ardo"},
  };
  for (const auto& [step, shown] : steps) {
    ASSERT_EQ(sysop(step).status, kSysopDone) << step[0];
    EXPECT_NE(readFile("bulletins/scores.json").find(shown), std::string::npos)
        << step[0] << "\n"
        << readFile("bulletins/scores.json");
  }
  EXPECT_EQ(readFile("bulletins/scores.json").find("TESS THE BOLD"), std::string::npos);
  ASSERT_EQ(sysop({"reroll", "--yes"}).status, kSysopDone);
  EXPECT_NE(readFile("bulletins/scores.json").find("\"heroes\": []"), std::string::npos)
      << readFile("bulletins/scores.json");
}

// Whatever the sysop does, in whatever order, the next visit finds a playable folder.
TEST_F(SysopTest, AfterAnySequenceOfCommandsTheFolderIsPlayable) {
  const std::vector<std::vector<std::string>> steps = {
      {"set", "Tess", "status", "0"},
      {"delete", "Grim", "--yes"},
      {"set", "Ardo", "exp", "1e9"},
      {"news", "--yes", "New game"},
      {"set", "Ardo", "killer", "x"},
      {"reroll", "--yes"},
      {"list"},
      {"delete", "Ardo", "--yes"},
  };
  for (const auto& step : steps) {
    sysop(step);
    EXPECT_TRUE(playable()) << step[0];
  }
  EXPECT_EQ(readFile("data/characte.hlw"), "0\n");
}
}  // namespace
