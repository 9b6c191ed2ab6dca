#include "kit/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/ending.h"
#include "tests/support/world.h"

class TextFileTest : public WorldTest {
 protected:
  // The fatal message of `read`, or "" when it went through.
  template <typename Read>
  std::string failureOf(const std::string& contents, Read read) {
    writeFile("data/f.hlw", contents);
    TextFile f;
    f.openOrDie("data/f.hlw");
    try {
      read(f);
    } catch (const FatalError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(TextFileTest, TakesEveryKindOfLineEnd) {
  writeFile("data/f.hlw", "one\ntwo\r\nthree\rfour");
  TextFile f;
  f.openOrDie("data/f.hlw");
  EXPECT_EQ(f.readLine(240), "one");
  EXPECT_EQ(f.readLine(240), "two");
  EXPECT_EQ(f.readLine(3), "thr");
  EXPECT_EQ(f.line(), 4);
  EXPECT_EQ(f.readLine(240), "four");
  EXPECT_TRUE(f.eof());
}

TEST_F(TextFileTest, ReadsNumbersAcrossBlanksAndLineEnds) {
  writeFile("data/f.hlw", "  12 rest\n\n\t-3.5\n1e3 .5 5.\n");
  TextFile f;
  f.openOrDie("data/f.hlw");
  EXPECT_EQ(f.readInt("a"), 12);
  f.skipLine();
  EXPECT_DOUBLE_EQ(f.readReal("b"), -3.5);
  EXPECT_DOUBLE_EQ(f.readReal("c"), 1000.0);
  EXPECT_DOUBLE_EQ(f.readReal("d"), 0.5);
  EXPECT_DOUBLE_EQ(f.readReal("e"), 5.0);
}

TEST_F(TextFileTest, BadOrMissingFieldsAreFatalNamingFileLineAndWhat) {
  struct Case {
    const char* what;
    std::string contents;
    std::function<void(TextFile&)> read;
    const char* expected;
  };
  const Case cases[] = {
      {"a word for a whole number", "0\nten\n",
       [](TextFile& f) {
         f.readInt("the count");
         f.readInt("the gold");
       },
       "data/f.hlw, line 2: expected the gold (a whole number), found \"ten\""},
      {"a fraction for a whole number", "1.5\n", [](TextFile& f) { f.readInt("the count"); },
       "line 1: expected the count (a whole number), found \"1.5\""},
      {"rubbish after a real", "2.5x\n", [](TextFile& f) { f.readReal("the price"); },
       "line 1: expected the price (a number), found \"2.5x\""},
      {"no number", "inf\n", [](TextFile& f) { f.readReal("the gold"); },
       "line 1: expected the gold (a number), found \"inf\""},
      {"not a number", "nan\n", [](TextFile& f) { f.readReal("the gold"); },
       "line 1: expected the gold (a number), found \"nan\""},
      {"a number beyond every real", "1 \n -1e999\n",
       [](TextFile& f) {
         f.readReal("the luck");
         f.readReal("the gold");
       },
       "line 2: expected the gold (a number), found \"-1e999\": too large to hold"},
      {"a number after the end", "1\n\n",
       [](TextFile& f) {
         f.readInt("the count");
         f.readInt("a record");
       },
       "line 3: the file ends where a record was expected"},
      {"a line after the end", "name\n",
       [](TextFile& f) {
         f.readField(30, "the name");
         f.readField(30, "the cry");
       },
       "line 2: the file ends where the cry was expected"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(failureOf(c.contents, c.read).find(c.expected), std::string::npos)
        << c.what << ": " << failureOf(c.contents, c.read);
  }
}

TEST_F(TextFileTest, AMissingFileIsFatalOnlyWhenItMustExist) {
  TextFile f;
  EXPECT_FALSE(f.open("data/none.hlw"));
  EXPECT_THROW(f.openOrDie("data/none.hlw"), FatalError);
}

// Owner and group are given away only where the tests run as root.
TEST_F(TextFileTest, SaveReplacesTheFileWholeKeepingItsOwnerGroupAndPermissions) {
  const bool root = geteuid() == 0;
  const uid_t owner = root ? 4321 : geteuid();
  const gid_t group = root ? 8765 : getegid();
  writeFile("data/roster.hlw", "old and longer\n");
  ASSERT_EQ(chown("data/roster.hlw", owner, group), 0);
  ASSERT_EQ(chmod("data/roster.hlw", 02640), 0);
  SAVEFILE("data/roster.hlw", "new\n");
  EXPECT_EQ(readFile("data/roster.hlw"), "new\n");
  struct stat st {};
  ASSERT_EQ(stat("data/roster.hlw", &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_FALSE(exists("data/roster.hlw.tmp"));
}

// A file shared through symbolic links is replaced where they lead: the links stay links
// and every name sees the new text.
TEST_F(TextFileTest, SaveFollowsSymbolicLinksToTheFileTheyShare) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // the link, and where it leads
    bool targetThere;
  } cases[] = {
      {"a relative link to another folder", {{"data/roster.hlw", "../shared/roster.hlw"}}, true},
      {"an absolute link", {{"data/roster.hlw", folder + "/shared/roster.hlw"}}, true},
      {"a chain of links",
       {{"data/roster.hlw", "link.hlw"}, {"data/link.hlw", "../shared/roster.hlw"}},
       true},
      {"a link to a file not made yet", {{"data/roster.hlw", "../shared/roster.hlw"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("shared");
    fs::remove_all("data");
    fs::create_directories("data");
    fs::create_directories("shared");
    if (c.targetThere) {
      writeFile("shared/roster.hlw", "old\n");
      ASSERT_EQ(chmod("shared/roster.hlw", 0640), 0);
    }
    for (const auto& [link, to] : c.links) {
      fs::create_symlink(to, link);
    }
    SAVEFILE("data/roster.hlw", "new\n");
    EXPECT_TRUE(fs::is_symlink("data/roster.hlw"));
    EXPECT_EQ(readFile("data/roster.hlw"), "new\n");
    EXPECT_EQ(readFile("shared/roster.hlw"), "new\n");
    struct stat st {};
    ASSERT_EQ(stat("shared/roster.hlw", &st), 0);
    if (c.targetThere) {
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_FALSE(exists("shared/roster.hlw.tmp"));
    EXPECT_FALSE(exists("data/roster.hlw.tmp"));
  }
  // Links that lead round in a circle lead to no file.
  fs::remove("data/roster.hlw");
  fs::create_symlink("roster.hlw", "data/roster.hlw");
  try {
    SAVEFILE("data/roster.hlw", "new\n");
    ADD_FAILURE() << "the save went through";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(),
                 "data/roster.hlw: cannot be written (Too many levels of symbolic links)");
  }
}

TEST_F(TextFileTest, AFailedSaveIsFatalAndLeavesTheOldFile) {
  writeFile("data/roster.hlw", "old\n");
  std::filesystem::create_directory("data/roster.hlw.tmp");
  try {
    SAVEFILE("data/roster.hlw", "new\n");
    ADD_FAILURE() << "the save went through";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("data/roster.hlw: cannot be written"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(readFile("data/roster.hlw"), "old\n");
  EXPECT_THROW(SAVEFILE("nofolder/roster.hlw", "x"), FatalError);
}
