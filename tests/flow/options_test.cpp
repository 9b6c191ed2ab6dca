// The sysop's command line: the character set and the random source before the parameter
// file, and a clear message for what the game does not know.
#include "flow/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/ending.h"

namespace {
// Builds argv as a program receives it: the program name first, then the arguments, then a null
// pointer; argc counts the name, so {"params.txt"} gives 2. The pointers point into args, which
// lives until READOPTIONS returns.
Options read(std::vector<std::string> args) {
  args.insert(args.begin(), "stormhallow");
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  return READOPTIONS(static_cast<int>(args.size()), argv.data());
}

// Returns the message of the FatalError that reading throws, or an empty string when reading
// succeeds; every expected message is non-empty, so a case that wrongly succeeds fails the
// comparison.
std::string failure(const std::vector<std::string>& args) {
  try {
    read(args);
  } catch (const FatalError& error) {
    return error.what();
  }
  return "";
}
}  // namespace

// The rules the cases pin down: charset stays unset unless given, random defaults to fixed, a
// later repeat of an option wins ("--charset=utf8 --charset ascii" gives ascii), and the first
// argument that is not an option is the parameter file and ends option reading, even when it
// starts with a single dash.
TEST(OptionsTest, TheOptionsComeBeforeTheParameterFile) {
  constexpr RandomStart kFixed = RandomStart::kFixed;
  constexpr RandomStart kSystem = RandomStart::kSystem;
  const struct {
    std::vector<std::string> args;
    std::optional<Charset> charset;
    RandomStart random;
    std::string paramFile;
  } cases[] = {
      {{"params.txt"}, std::nullopt, kFixed, "params.txt"},
      {{}, std::nullopt, kFixed, ""},
      {{"--charset", "cp437", "params.txt"}, Charset::kCp437, kFixed, "params.txt"},
      {{"--charset=utf8", "DOOR32.SYS"}, Charset::kUtf8, kFixed, "DOOR32.SYS"},
      {{"--charset=ascii"}, Charset::kAscii, kFixed, ""},
      {{"--charset=utf8", "--charset", "ascii", "p"}, Charset::kAscii, kFixed, "p"},
      {{"--random", "system", "chain.txt"}, std::nullopt, kSystem, "chain.txt"},
      {{"--random=system", "--charset=cp437", "p"}, Charset::kCp437, kSystem, "p"},
      {{"--charset", "utf8", "--random=fixed", "p"}, Charset::kUtf8, kFixed, "p"},
      {{"--random=system", "--random", "fixed"}, std::nullopt, kFixed, ""},
      // After the parameter file nothing is an option: boards may add arguments there.
      {{"params.txt", "--charset=ebcdic", "7"}, std::nullopt, kFixed, "params.txt"},
      {{"params.txt", "--random=system"}, std::nullopt, kFixed, "params.txt"},
      {{"-params.txt"}, std::nullopt, kFixed, "-params.txt"},
  };
  // Each expectation prints the case's arguments, so a failure names its row.
  for (const auto& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    const Options options = read(c.args);
    EXPECT_EQ(options.charset, c.charset) << shown;
    EXPECT_EQ(options.random, c.random) << shown;
    EXPECT_EQ(options.paramFile, c.paramFile) << shown;
    EXPECT_FALSE(options.help) << shown;
    EXPECT_FALSE(options.version) << shown;
  }
  // Help and version are read alongside other options and a parameter file without raising an
  // error.
  EXPECT_TRUE(read({"--help"}).help);
  EXPECT_TRUE(read({"--charset=utf8", "--help", "params.txt"}).help);
  EXPECT_TRUE(read({"--version"}).version);
  EXPECT_TRUE(read({"--random=system", "--version", "params.txt"}).version);
}

// Idle is 0 when unset, a later value wins (600 then 0 gives 0), and one placed after the
// parameter file is not read as an option.
TEST(OptionsTest, TheIdleLimitIsOffUnlessSet) {
  const struct {
    std::vector<std::string> args;
    int seconds;
  } cases[] = {
      {{"params.txt"}, 0},
      {{"--idle", "300", "params.txt"}, 300},
      {{"--idle=1", "--charset=cp437", "p"}, 1},
      {{"--idle=86400"}, 86400},
      {{"--idle=600", "--idle=0", "p"}, 0},
      {{"params.txt", "--idle=60"}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.args).idleSeconds, c.seconds) << ::testing::PrintToString(c.args);
  }
}

// An option with a missing value gets its own message; "--charset=" with nothing after the sign is
// an empty value, reported as "". Values are compared case by case, so UTF8 and System are
// refused. A line end in a user name is shown as a visible sign rather than breaking the message.
TEST(OptionsTest, WhatTheGameDoesNotKnowIsNamed) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--charset=ebcdic", "params.txt"},
       "unknown character set \"ebcdic\" (choose cp437, utf8 or ascii)"},
      {{"--charset", "UTF8", "params.txt"},
       "unknown character set \"UTF8\" (choose cp437, utf8 or ascii)"},
      {{"--charset="}, "unknown character set \"\" (choose cp437, utf8 or ascii)"},
      {{"--charset"}, "--charset needs a name: cp437, utf8 or ascii"},
      {{"--random=clock", "params.txt"},
       "unknown random source \"clock\" (choose fixed or system)"},
      {{"--random", "System", "p"}, "unknown random source \"System\" (choose fixed or system)"},
      {{"--random="}, "unknown random source \"\" (choose fixed or system)"},
      {{"--random"}, "--random needs a name: fixed or system"},
      {{"--idle=soon", "p"}, "idle limit \"soon\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle", "1.5", "p"}, "idle limit \"1.5\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle=-5"}, "idle limit \"-5\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle=86401"}, "idle limit \"86401\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle=99999999999"},
       "idle limit \"99999999999\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle= 5"}, "idle limit \" 5\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle="}, "idle limit \"\" is not a whole number of seconds (0 to 86400)"},
      {{"--idle"}, "--idle needs a number of seconds: 0 to 86400"},
      {{"--randomly", "p"}, "unknown option --randomly (see --help)"},
      {{"--colour", "params.txt"}, "unknown option --colour (see --help)"},
      {{"--local"}, "--local needs a name: a caller's user name"},
      {{"--local="}, "--local needs a user name of letters, digits, blanks or signs, not \"\""},
      {{"--local", "Two\nlines"},
       "--local needs a user name of letters, digits, blanks or signs, not \"Two\u25d9lines\""},
      {{"--sysop", "params.txt"}, "--sysop is for a local visit: --local NAME --sysop"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.args), c.message) << ::testing::PrintToString(c.args);
  }
}

// The sysop's own visit: a user name in place of a parameter file, and the game folder to
// play in.
TEST(OptionsTest, ALocalVisitNamesItsCallerAndItsFolder) {
  // With --local the user name takes the parameter file's place, the next positional argument is
  // the game folder, and --sysop may stand before or after --local.
  const struct {
    std::vector<std::string> args;
    std::string local;
    bool sysop;
    std::string folder;
  } cases[] = {
      {{"--local", "Sysop"}, "Sysop", false, ""},
      {{"--local=Tess the Bold", "--sysop", "/srv/game"}, "Tess the Bold", true, "/srv/game"},
      {{"--sysop", "--local", "Tess", "game"}, "Tess", true, "game"},
      {{"--random=system", "--local", "Tess", "--charset", "utf8", "game"}, "Tess", false, "game"},
  };
  // ASSERT_TRUE ends the whole test on a case without a local name, so *options.local is never
  // read from an empty optional.
  for (const auto& c : cases) {
    const Options options = read(c.args);
    ASSERT_TRUE(options.local) << ::testing::PrintToString(c.args);
    EXPECT_EQ(*options.local, c.local);
    EXPECT_EQ(options.sysop, c.sysop);
    EXPECT_EQ(options.folder, c.folder);
    EXPECT_EQ(options.paramFile, "");
  }
}
