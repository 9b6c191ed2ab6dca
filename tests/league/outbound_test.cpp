#include "league/outbound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/world.h"

namespace fs = std::filesystem;

namespace {
class OutboundTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ob = folder + "/ob";
    fs::create_directory(ob);
  }

  // Sets the time FILE was last touched to WHEN, seconds since 1970.
  void touch(const std::string& file, long long when) {
    const timespec times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
  }

  bool send(int waitMs = 0) {
    fault.clear();
    cleared.clear();
    return SENDFILE(ob, 1, {1, 1, 1, 0}, 'f', "/ours/new.shl", "/ours/", true, waitMs, fault,
                    cleared);
  }

  std::string ob;
  std::string fault, cleared;
};

// The process id of a process that has ended and been reaped: no process has it now.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(OutboundTest, FlowFilesLieWhereTheMailerLooks) {
  struct Case {
    FTNADDRESS to;
    const char* base;
  } cases[] = {
      {{1, 234, 56, 0}, "/ob/00ea0038"},
      {{2, 5020, 1042, 0}, "/ob.002/139c0412"},
      {{1, 1, 2, 7}, "/ob/00010002.pnt/00000007"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FLOWBASE("/ob/", 1, c.to), c.base);
  }
}

TEST_F(OutboundTest, ABusyAddressIsWaitedForAndLeftAlone) {
  writeFile("ob/00010001.flo", "^/elsewhere/mail.pkt\n/ours/old.shl\n~/ours/sent.shl\n");
  ASSERT_TRUE(
      SENDFILE(ob, 1, {1, 1, 1, 0}, 'c', "/ours/new.shl", "/ours/", true, 0, fault, cleared));
  EXPECT_EQ(readFile("ob/00010001.flo"), "^/elsewhere/mail.pkt\n");
  EXPECT_EQ(readFile("ob/00010001.clo"), "^/ours/new.shl\n");
  EXPECT_FALSE(exists("ob/00010001.bsy"));
  writeFile("ob/00010001.bsy", "123\n");
  EXPECT_FALSE(
      SENDFILE(ob, 1, {1, 1, 1, 0}, 'c', "/ours/newer.shl", "/ours/", true, 100, fault, cleared));
  EXPECT_NE(fault.find("busy"), std::string::npos);
  EXPECT_EQ(readFile("ob/00010001.clo"), "^/ours/new.shl\n");
  EXPECT_EQ(readFile("ob/00010001.bsy"), "123\n");
  EXPECT_TRUE(cleared.empty());
}

// A killed run of ours leaves its flag behind: a flag of ours whose process has ended is
// stale, and so is anyone's untouched for longer than a mailer keeps one.
TEST_F(OutboundTest, AStaleBusyFlagIsRemovedAndAHeldOneKept) {
  const std::string ended = std::to_string(endedProcess());
  const std::string alive = std::to_string(::getpid());
  const long long now = std::time(nullptr);
  struct Case {
    const char* what;
    std::string held;
    long long age;
    bool stale;
  } cases[] = {
      {"ours, its process ended", ended + "\nstormhallow-league\n", 0, true},
      {"ours, its process alive", alive + "\nstormhallow-league\n", 0, false},
      {"the mailer's, its process ended", ended + "\n", 0, false},
      {"the mailer's, 11 hours old", alive + "\n", 11 * 3600, false},
      {"the mailer's, 13 hours old", alive + "\n", 13 * 3600, true},
      {"an empty one, 13 hours old", "", 13 * 3600, true},
      {"ours, alive but 13 hours old", alive + "\nstormhallow-league\n", 13 * 3600, true},
  };
  for (const Case& c : cases) {
    writeFile("ob/00010001.bsy", c.held);
    touch(ob + "/00010001.bsy", now - c.age);
    EXPECT_EQ(send(), c.stale) << c.what << ": " << fault;
    EXPECT_EQ(!cleared.empty(), c.stale) << c.what;
    EXPECT_EQ(exists("ob/00010001.bsy"), !c.stale) << c.what;
    if (!c.stale) {
      EXPECT_EQ(readFile("ob/00010001.bsy"), c.held) << c.what;
    }
    EXPECT_EQ(exists("ob/00010001.flo"), c.stale) << c.what;
    fs::remove(ob + "/00010001.flo");
    fs::remove(ob + "/00010001.bsy");
  }
  writeFile("ob/00010001.bsy", ended + "\nstormhallow-league\n");
  ASSERT_TRUE(send());
  EXPECT_TRUE(cleared.starts_with("Stale busy flag removed: " + ob +
                                  "/00010001.bsy: made by stormhallow-league, process " + ended +
                                  ", which has ended; untouched for "))
      << cleared;
  EXPECT_TRUE(cleared.ends_with("; stale")) << cleared;
  // Nothing is left beside the flag it moved aside.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(ob)) {
    left.push_back(e.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"00010001.flo"});
}

TEST_F(OutboundTest, EveryBusyFlagIsListedWithItsAge) {
  const std::string ended = std::to_string(endedProcess());
  const std::string alive = std::to_string(::getpid());
  fs::create_directories(ob + ".002");
  fs::create_directories(ob + "/00010002.pnt");
  fs::create_directories(ob + ".old");
  writeFile("ob/00010001.bsy", alive + "\n");
  writeFile("ob/00010001.flo", "/ours/a.shl\n");
  writeFile("ob.002/139c0412.BSY", "");
  writeFile("ob/00010002.pnt/00000007.bsy", ended + "\nstormhallow-league\n");
  writeFile("ob.old/00010001.bsy", "");
  const long long when = 1000000000;
  touch(ob + "/00010001.bsy", when - 90);
  touch(ob + ".002/139c0412.BSY", when - 13 * 3600);
  touch(ob + "/00010002.pnt/00000007.bsy", when - 600);
  std::vector<std::string> shown;
  for (const BUSYFLAG& flag : BUSYFLAGS(ob + "/", when)) {
    shown.push_back(BUSYTEXT(flag));
  }
  const std::vector<std::string> expected = {
      ob + "/00010001.bsy: the mailer's (process " + alive + "); untouched for 90 s",
      ob + "/00010002.pnt/00000007.bsy: made by stormhallow-league, process " + ended +
          ", which has ended; untouched for 10 min; stale",
      ob + ".002/139c0412.BSY: the mailer's; untouched for 13 h; stale",
  };
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(BUSYFLAGS(folder + "/nowhere", when).empty());
}

// The outbound is the mailer's: a misspelt one is never made. Another zone's folder
// beside it and a point's under it are made when first needed.
TEST_F(OutboundTest, TheOutboundIsNeverMade) {
  const std::string typo = folder + "/outbx";
  EXPECT_FALSE(
      SENDFILE(typo, 1, {1, 1, 1, 0}, 'f', "/ours/a.shl", "/ours/", true, 0, fault, cleared));
  EXPECT_FALSE(exists("outbx"));
  EXPECT_NE(fault.find(typo + "/00010001.bsy: cannot be made (No such file or directory)"),
            std::string::npos)
      << fault;
  EXPECT_TRUE(
      SENDFILE(ob, 1, {2, 5020, 1042, 3}, 'f', "/ours/a.shl", "/ours/", true, 0, fault, cleared))
      << fault;
  EXPECT_TRUE(exists("ob.002/139c0412.pnt/00000003.flo"));
}
}  // namespace
