// A league of three boards on one machine over real BinkP mailers: the coordinator and
// two members, each a game folder with its own binkd on a loopback port, its own
// outbound and inbound. The members export, poll the hub, the hub sends its digest, the
// members poll again and import; then a visit on every board shows every board's heroes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/loopback.h"
#include "tests/e2e/terminal.h"

namespace fs = std::filesystem;

namespace {
constexpr int kBoards = 3;
constexpr const char* kBoardNames[kBoards + 1] = {"", "Hub of Storms", "Rusty Anchor",
                                                  "Blue Lantern"};
constexpr const char* kHeroes[kBoards + 1] = {"", "Aldo", "Brenna", "Corin"};
constexpr int kExperience[kBoards + 1] = {0, 90, 50, 70};

bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// A program started by the test, its output in a log file, stopped by its process id.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::string& log) {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::FILE* out = std::fopen(log.c_str(), "a");
      if (out != nullptr) {
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
      }
      std::vector<char*> argv;
      for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Its exit status once it ends within ms; -1, and it is killed, if it does not.
  int wait(int ms) {
    for (int waited = 0; pid_ > 0; waited += 20) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (waited >= ms) {
        stop();
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void stop() {
    if (pid_ <= 0) {
      return;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) == 0; waited += 20) {
      if (waited == 5000) {
        ::kill(pid_, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
  }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

class LeagueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(BINKD_BIN)) << "binkd is missing: scripts/setup installs it";
    for (int n = 1; n <= kBoards; ++n) {
      port[n] = freePort();
      ASSERT_GT(port[n], 0);
      fs::create_directories(path(n, "ftn/out"));
      fs::create_directories(path(n, "ftn/in"));
      board[n].write("data/characte.hlw", "1\n" + std::string(kHeroes[n]) + "\n" + kHeroes[n] +
                                              "\nOnward!\n0\n12 12 12 12 12 12 " +
                                              std::to_string(kExperience[n]) +
                                              " 1 15 1 1 200  3 50 0 0 0\n");
      board[n].write("text/bullet.hlw", "News of the " + std::string(kBoardNames[n]) + ".\n");
      ASSERT_EQ(league(n, "keygen"), 0) << said;
      key[n] = said.substr(said.rfind(':') + 2, 64);
    }
    for (int n = 1; n <= kBoards; ++n) {
      writeLeagueIni(n);
      writeBinkdConfig(n);
    }
  }

  std::string path(int n, const std::string& sub) const { return board[n].path() + "/" + sub; }

  void writeLeagueIni(int n) {
    std::string text = "# The Storm League\nleague = Storm League\nboard = " + std::to_string(n) +
                       "\nname = " + kBoardNames[n] + "\naddress = 1:1/" + std::to_string(n) +
                       "\ncoordinator = 1:1/1\ncoordinator key = " + key[1] +
                       "\noutbound = ftn/out\ninbound = ftn/in\n";
    for (int m = 2; n == 1 && m <= kBoards; ++m) {
      text += "member = " + std::to_string(m) + " 1:1/" + std::to_string(m) + " " + key[m] + " " +
              kBoardNames[m] + "\n";
    }
    board[n].write("league.ini", text);
  }

  // The binkd configuration the sysop's guide gives, with this test's folders and ports,
  // listening on the loopback address alone.
  void writeBinkdConfig(int n) {
    std::string text = "domain fidonet " + path(n, "ftn/out") + " 1\naddress 1:1/" +
                       std::to_string(n) + "@fidonet\nsysname \"" + kBoardNames[n] +
                       "\"\nsysop \"Sysop\"\nlocation \"Loopback\"\nnodeinfo 115200,TCP,BINKP\n"
                       "listen 127.0.0.1:" +
                       std::to_string(port[n]) + "\ninbound " + path(n, "ftn/in") +
                       "\ninbound-nonsecure " + path(n, "ftn/insecure") + "\nlog " +
                       path(n, "binkd.log") + "\nloglevel 4\nconlog 0\n";
    for (int m = 1; m <= kBoards; ++m) {
      if (m != n && (n == 1 || m == 1)) {
        text += "node 1:1/" + std::to_string(m) + "@fidonet 127.0.0.1:" + std::to_string(port[m]) +
                " secret-" + std::to_string(std::min(n, m)) + std::to_string(std::max(n, m)) + "\n";
      }
    }
    fs::create_directories(path(n, "ftn/insecure"));
    board[n].write("binkd.cfg", text);
  }

  // stormhallow-league on board N; its exit status, and what it said in `said`.
  int league(int n, const std::string& command) {
    const std::string line =
        std::string(LEAGUE_BIN) + " '" + board[n].path() + "' " + command + " 2>&1";
    std::FILE* p = ::popen(line.c_str(), "r");
    said.clear();
    char buf[4096];
    std::size_t got = 0;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) {
      said.append(buf, got);
    }
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Board N's mailer calls the hub, sends and takes what waits, and quits.
  int pollHub(int n) {
    Child poll({BINKD_BIN, "-p", "-P", "1:1/1", path(n, "binkd.cfg")}, path(n, "poll.log"));
    return poll.wait(30000);
  }

  // A visit to board N: the caller's hero, the league's rankings and the news; the
  // screens shown.
  void visit(int n, std::string& rankings, std::string& news) {
    board[n].writeParams(kHeroes[n]);
    PtyTerminal term;
    ASSERT_NO_FATAL_FAILURE(caller::reachCommandPrompt(term, board[n].path()));
    ASSERT_NO_FATAL_FAILURE(caller::command(term, "i", "Command (?):"));
    rankings = term.screenText();
    ASSERT_NO_FATAL_FAILURE(caller::command(term, "e", "Do you wish to enter a News Bulletin?"));
    news = term.screenText();
    term.send("n");
    ASSERT_NO_FATAL_FAILURE(caller::quit(term));
    EXPECT_EQ(term.waitExit(), 0);
  }

  GameFolder board[kBoards + 1];
  int port[kBoards + 1] = {};
  std::string key[kBoards + 1];
  std::string said;
};

TEST_F(LeagueTest, ThreeBoardsShowOneRankingAfterARound) {
  std::vector<std::unique_ptr<Child>> mailers;
  for (int n = 1; n <= kBoards; ++n) {
    mailers.push_back(std::make_unique<Child>(
        std::vector<std::string>{BINKD_BIN, "-s", path(n, "binkd.cfg")}, path(n, "server.log")));
  }
  for (int n = 1; n <= kBoards; ++n) {
    for (int waited = 0; !accepts(port[n]); waited += 50) {
      ASSERT_LT(waited, 10000) << "binkd of board " << n << " does not listen on " << port[n];
      ASSERT_TRUE(mailers[static_cast<std::size_t>(n - 1)]->running())
          << board[n].read("server.log") << board[n].read("binkd.log");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  for (int n = 2; n <= kBoards; ++n) {
    ASSERT_EQ(league(n, "export"), 0) << said;
    ASSERT_EQ(pollHub(n), 0) << board[n].read("binkd.log");
  }
  ASSERT_EQ(league(1, "hub"), 0) << said;
  EXPECT_NE(said.find("of 3 boards"), std::string::npos) << said;
  for (int n = 2; n <= kBoards; ++n) {
    ASSERT_EQ(pollHub(n), 0) << board[n].read("binkd.log");
    ASSERT_EQ(league(n, "import"), 0) << said << board[n].read("binkd.log");
    EXPECT_EQ(said, "Applied 1 league packet, refused 0.\n");
  }
  for (auto& mailer : mailers) {
    mailer->stop();
  }

  for (int n = 1; n <= kBoards; ++n) {
    std::string rankings, news;
    ASSERT_NO_FATAL_FAILURE(visit(n, rankings, news));
    EXPECT_NE(rankings.find("League Rankings: Storm League"), std::string::npos) << rankings;
    const std::string lines[] = {
        " 1.  Aldo..........................Lev= 1  W= 0  L= 0  S=ALIVE  Hub of Storms",
        " 2.  Corin.........................Lev= 1  W= 0  L= 0  S=ALIVE  Blue Lantern",
        " 3.  Brenna........................Lev= 1  W= 0  L= 0  S=ALIVE  Rusty Anchor",
    };
    for (const std::string& line : lines) {
      EXPECT_NE(rankings.find(line), std::string::npos) << "board " << n << "\n" << rankings;
    }
    // The score bulletins show the league too.
    const std::string bulletin = board[n].read("bulletins/scores.asc");
    EXPECT_NE(bulletin.find("League Rankings: Storm League\r\n"), std::string::npos) << bulletin;
    EXPECT_NE(bulletin.find(lines[1]), std::string::npos) << bulletin;
    for (int m = 1; m <= kBoards; ++m) {
      const std::string other = "News from " + std::string(kBoardNames[m]) + ":";
      EXPECT_EQ(news.find(other) != std::string::npos, m != n) << other << "\n" << news;
      EXPECT_NE(news.find("News of the " + std::string(kBoardNames[m]) + "."), std::string::npos)
          << news;
    }
  }

  // The same digest again, as a mailer might deliver it twice or a killed import leave
  // it: removed, told quietly, nothing changed, and done.
  const std::string state = board[2].read("league/state.txt");
  fs::path kept;
  for (const auto& e : fs::directory_iterator(path(1, "league/out"))) {
    kept = e.path();
  }
  const std::string name = kept.filename().string();
  fs::copy_file(kept, path(2, "ftn/in/" + name));
  EXPECT_EQ(league(2, "import"), 0) << said;
  EXPECT_EQ(said, "League packet " + name +
                      " removed: a copy of the one applied\nApplied 0 league packets, refused 0, "
                      "removed 1 copy of a packet applied.\n");
  EXPECT_EQ(board[2].read("league/state.txt"), state);
  EXPECT_FALSE(fs::exists(path(2, "ftn/in/" + name)));
  EXPECT_FALSE(fs::exists(path(2, "league/bad")));
}

// What a killed run or a sysop's slip leaves, as the command meets it: a busy flag of a
// run that was killed, a misspelt mailer's folder, a broken league state.
TEST_F(LeagueTest, TheCommandGetsPastWhatAKilledRunOrATypoLeaves) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  const std::string flag = path(2, "ftn/out/00010001.bsy");
  board[2].write("ftn/out/00010001.bsy", std::to_string(child) + "\nstormhallow-league\n");
  ASSERT_EQ(league(2, "export"), 0) << said;
  EXPECT_NE(
      said.find("Stale busy flag removed: " + flag + ": made by stormhallow-league, process " +
                std::to_string(child) + ", which has ended"),
      std::string::npos)
      << said;
  EXPECT_FALSE(fs::exists(flag));
  EXPECT_NE(board[2].read("ftn/out/00010001.flo").find(path(2, "league/out/")), std::string::npos);
  EXPECT_NE(board[2].read("text/sysop.log").find("   Stale busy flag removed: " + flag),
            std::string::npos);

  // The public half alone, as keygen printed it.
  ASSERT_EQ(league(2, "pubkey"), 0) << said;
  EXPECT_EQ(said, key[2] + "\n");

  std::string ini = board[3].read("league.ini");
  ini.replace(ini.find("outbound = ftn/out"), 18, "outbound = ftn/outbx");
  board[3].write("league.ini", ini);
  EXPECT_EQ(league(3, "export"), 2);
  EXPECT_EQ(said, path(3, "league.ini") +
                      ", line 8: expected the mailer's outbound folder, found no " +
                      path(3, "ftn/outbx") + " (No such file or directory)\n");
  EXPECT_FALSE(fs::exists(path(3, "ftn/outbx")));
  EXPECT_FALSE(fs::exists(path(3, "league/out")));

  // A broken state is told by status, set aside by the next import and rebuilt.
  board[2].write("league/state.txt", "stormhallow-league-state 1\ndigest x\n");
  EXPECT_EQ(league(2, "status"), 0) << said;
  EXPECT_NE(said.find("a visit or the next packet imported sets it aside"), std::string::npos)
      << said;
  ASSERT_EQ(league(1, "hub"), 0) << said;
  for (const auto& e : fs::directory_iterator(path(1, "league/out"))) {
    fs::copy_file(e.path(), path(2, "ftn/in/" + e.path().filename().string()));
  }
  EXPECT_EQ(league(2, "import"), 0) << said;
  EXPECT_NE(said.find("League state " + path(2, "league/state.txt") +
                      ", line 2: expected \"digest\" and a number: set aside as "
                      "league/state-broken-"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Applied 1 league packet, refused 0.\n"), std::string::npos) << said;
  EXPECT_NE(board[2].read("league/state.txt").find("hero 90 1 0 0 alive Aldo\n"),
            std::string::npos);
}
}  // namespace
