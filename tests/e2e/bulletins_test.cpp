// The score bulletins of real visits and of stormhallow-scores, read by a real terminal
// and a real browser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/caller.h"
#include "tests/e2e/game_folder.h"
#include "tests/e2e/terminal.h"

namespace fs = std::filesystem;
using namespace caller;

namespace {
// Tess is far the stronger: her challenge of Grim ends with her win.
constexpr const char* kFightRoster =
    "2\n"
    "Grim\nGrim\nNone shall pass.\n0\n"
    "12 12 12 12 12 12 90 1 15 1 1 210  3 57 2 1 0\n"
    "Tess\nTess\nOnward!\n0\n"
    "60 60 60 60 60 60 1000 3 100 10 10 300  3 100 1 0 0\n";

// Where the first rank stands on a screen: its row, or -1.
int firstRankRow(const PtyProgram& screen) {
  for (int y = 0; y < PtyProgram::kRows; ++y) {
    if (screen.row(y).starts_with(" 1.  ")) {
      return y;
    }
  }
  return -1;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// Today as the day file holds it, in the game's time zone (UTC).
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &utc);
  return text;
}
}  // namespace

TEST(BulletinsVisitTest, ADepositAndAHeroFightReachTheBulletinsAsTheRankingsShowThem) {
  GameFolder game;
  game.write("data/characte.hlw", kFightRoster);
  game.writeParams("Tess");
  PtyTerminal term;
  reachCommandPrompt(term, game.path());
  command(term, "+", "Command (?):");
  ASSERT_TRUE(term.answer("Command (?):", "a"));
  ASSERT_TRUE(term.answer("Enter the rank # of your opponent:", "2\r")) << term.screenText();
  ASSERT_TRUE(fightToTheEnd(term)) << term.screenText();
  // Mid-visit, the fight is in the bulletins already.
  const std::string fought = game.read("data/record.hlw");
  ASSERT_NE(fought, "0\n");
  const std::string record = fought.substr(2, fought.size() - 3);
  EXPECT_TRUE(contains(game.read("bulletins/scores.asc"), record + "\r\n")) << record;

  command(term, "r", "Command (?):");
  const int y = firstRankRow(term);
  ASSERT_GE(y, 0) << term.screenText();
  quit(term);
  ASSERT_EQ(term.waitExit(), 0);

  const std::string plain = game.read("bulletins/scores.asc");
  EXPECT_TRUE(contains(plain, term.row(y) + "\r\n" + term.row(y + 1) + "\r\n")) << plain;
  EXPECT_TRUE(contains(term.row(y), "Tess")) << term.row(y);
  EXPECT_TRUE(contains(term.row(y), "W= 2")) << term.row(y);
  EXPECT_TRUE(contains(game.read("bulletins/scores.json"), "\"wins\": 2, \"losses\": 0"));

  // The board's file viewer: the same rows in the same colours.
  PtyTerminal viewer;
  viewer.binary = "/bin/cat";
  viewer.start(game.path(), {"bulletins/scores.ans"});
  ASSERT_EQ(viewer.waitExit(), 0);
  const int v = firstRankRow(viewer);
  ASSERT_GE(v, 0) << viewer.screenText();
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(viewer.row(v + n), term.row(y + n));
    for (int x = 0; x < static_cast<int>(term.row(y + n).size()); ++x) {
      EXPECT_EQ(seenColour(viewer.cell(x, v + n)), seenColour(term.cell(x, y + n)))
          << "rank " << n + 1 << ", column " << x + 1;
      EXPECT_EQ(pcColour(viewer.cell(x, v + n).back), pcColour(term.cell(x, y + n).back));
    }
  }
}

TEST(BulletinsVisitTest, AVisitStoppedByAFatalErrorWritesNone) {
  GameFolder game;
  game.write("data/characte.hlw",
             "1\nTess\nTess\n\n0\n12 12 12 12 12 12 0 1 1O 1 1 203  2 57 0 0 0\n");
  game.writeParams("Tess");
  PtyTerminal term;
  term.start(game.path(), {"params.txt"});
  ASSERT_TRUE(term.answer("[Pause]", " ")) << term.screenText();
  EXPECT_EQ(term.waitExit(), 2) << term.screenText();
  EXPECT_FALSE(fs::exists(game.path() + "/bulletins"));
}

TEST(BulletinsVisitTest, ABulletinsFolderTheGameCannotWriteInCostsTheVisitNothing) {
  GameFolder game;
  game.write("data/characte.hlw", kFightRoster);
  game.writeParams("Tess");
  // The game day is today's: the end of the visit is its one save.
  game.write("data/date.hlw", today() + "\n");
  PtyTerminal term;
  fs::create_directory(game.path() + "/bulletins");
  // Root writes in any folder: the game then runs as nobody, from a copy in a game folder
  // open to all (the build's own folder may be closed to others).
  if (geteuid() == 0) {
    term.binary = game.path() + "/stormhallow";
    fs::copy_file(STORMHALLOW_BIN, term.binary);
    for (const auto& entry : fs::recursive_directory_iterator(game.path())) {
      fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
    }
    fs::permissions(game.path(), fs::perms::all, fs::perm_options::add);
    term.user = 65534;
  }
  fs::permissions(game.path() + "/bulletins", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
  reachCommandPrompt(term, game.path());
  command(term, "+", "Command (?):");
  quit(term);
  ASSERT_EQ(term.waitExit(), 0) << term.screenText();
  EXPECT_TRUE(
      contains(game.read("data/characte.hlw"),
               "Tess\nTess\nOnward!\n0\n60 60 60 60 60 60 1000 3 100 10 10 0  2 400 1 0 0\n"));
  const std::string log = game.read("text/sysop.log");
  EXPECT_TRUE(contains(log, "   #*#*# Tess Played Stormhallow.\n")) << log;
  EXPECT_EQ(log.find("   Score bulletins not written (4 of 4): bulletins/scores.ans: cannot be "
                     "written (Permission denied)\n"),
            log.find("   Score"))
      << log;
  EXPECT_EQ(count(log, "\n"), 2u) << log;
  EXPECT_TRUE(fs::is_empty(game.path() + "/bulletins"));
}

namespace {
// A program run with its standard output caught, ended by its process group after
// `seconds`; its exit status, or -1 when it had to be killed.
int runBounded(const std::vector<std::string>& argv, int seconds, std::string& out) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(pipeEnds[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execArgv(argv);
  }
  close(pipeEnds[1]);
  // The parent sets the group too, so that a kill can never come before the child's own.
  setpgid(pid, pid);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool killed = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(-pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd p{pipeEnds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) > 0) {
      char buf[8192];
      const ssize_t n = read(pipeEnds[0], buf, sizeof buf);
      if (n <= 0) {
        break;
      }
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(pipeEnds[0]);
  // A browser that closed its output may still not end: the deadline holds for it too.
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      killed = true;
      break;
    }
    usleep(20000);
  }
  // Whatever the browser left running in its group goes with it.
  kill(-pid, SIGKILL);
  return killed ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

constexpr const char* kChromium = "/usr/bin/chromium";

// Headless Chromium on a page of the disk, in a profile of its own.
int chromium(const std::string& profile, const std::vector<std::string>& what, std::string& out) {
  std::vector<std::string> argv = {kChromium,
                                   "--headless",
                                   "--no-sandbox",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile};
  argv.insert(argv.end(), what.begin(), what.end());
  return runBounded(argv, 90, out);
}

// What the page probe measured of a page in a frame of a browser window
// (tests/e2e/page_probe.js).
struct Probe {
  int width = 0;
  int scroll = 0;
  int texts = 0;
  int wide = -1;
  int low = -1;
  double smallest = 0;
  std::string said;  // the probe's whole report, or the page the browser left instead
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A frame of a given width showing a page with the probe at its end: srcdoc, of the same
// origin as the page around it, which --dump-dom shows with the probe's report.
std::string probedFrame(const std::string& page, int frame, int width) {
  std::string html = fileText(page);
  const std::size_t end = html.rfind("</body>");
  html.insert(end == std::string::npos ? html.size() : end,
              "<script>\n" + fileText(SOURCE_DIR "/tests/e2e/page_probe.js") + "</script>\n");
  std::string quoted;
  for (char c : html) {
    quoted += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  }
  return "<iframe id=\"" + std::to_string(frame) +
         "\" style=\"border:0;width:" + std::to_string(width) + "px;height:844px\" srcdoc=\"" +
         quoted + "\"></iframe>\n";
}

// Each page at its width, laid out by one browser in a profile of its own in WORK.
std::vector<Probe> probe(const std::vector<std::pair<std::string, int>>& pages,
                         const std::string& work) {
  std::string frames;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    frames += probedFrame(pages[n].first, static_cast<int>(n), pages[n].second);
  }
  std::ofstream(work + "/probe.html", std::ios::binary)
      << "<!DOCTYPE html>\n<html><body style=\"margin:0\">\n"
      << frames << "</body></html>\n";
  std::string dom;
  const int status = chromium(work + "/probe-profile",
                              {"--dump-dom", "--hide-scrollbars", "--force-device-scale-factor=1",
                               "--window-size=1400,900", "file://" + work + "/probe.html"},
                              dom);
  std::vector<Probe> probes(pages.size());
  for (std::size_t n = 0; n < pages.size(); ++n) {
    Probe& p = probes[n];
    const std::string mark = "<pre id=\"probe-" + std::to_string(n) + "\">";
    const std::size_t from = dom.find(mark);
    const std::size_t to = dom.find("</pre>", from);
    if (status != 0 || from == std::string::npos || to == std::string::npos) {
      p.said = "the browser ended with " + std::to_string(status) + ":\n" + dom;
      continue;
    }
    p.said = dom.substr(from + mark.size(), to - from - mark.size());
    std::sscanf(p.said.c_str(), "width=%d scroll=%d texts=%d wide=%d low=%d smallest=%lf", &p.width,
                &p.scroll, &p.texts, &p.wide, &p.low, &p.smallest);
  }
  return probes;
}
}  // namespace

// On phones and on a desk the page at its widest (every name, figure, news line and fight
// as long as the game lets it be, a league's tables) shows every column with nothing past
// the window's right edge and no sideways scrolling, and every text reads against its
// background at 4.5:1 or better.
TEST(BulletinsBrowserTest, ThePageFitsAPhoneAndEveryTextReads) {
  ASSERT_TRUE(fs::exists(kChromium)) << "Debian's chromium is missing: scripts/setup installs it";
  GameFolder game;
  const std::string widest = game.path() + "/widest.html";
  std::string said;
  ASSERT_EQ(runBounded({BULLETIN_PAGE_BIN, widest}, 30, said), 0);
  // And a page of the real command, with hostile names and the game's own colours.
  game.write("data/characte.hlw",
             "2\n"
             "u1\n<b>|@N Meet</b>\n\n1\nu2\n12 12 12 12 12 12 900 7 15 1 1 0  3 0 12 3 0\n"
             "u2\nTess\n\n0\n12 12 12 12 12 12 500 4 15 1 1 0  3 0 4 0 0\n");
  game.write("text/bullet.hlw",
             "\x03"
             "2Gold news\n\x03"
             "3Magenta news\n");
  game.write("data/record.hlw", "1\nu1 conquered Tess\n");
  ASSERT_EQ(runBounded({STORMHALLOW_SCORES_BIN, game.path()}, 30, said), 0);
  const std::string real = game.path() + "/bulletins/scores.html";

  // 360 pixels: a small phone, or one of 390 with a scroll bar that takes room.
  const std::vector<std::pair<std::string, int>> pages = {
      {widest, 360}, {widest, 390}, {widest, 1280}, {real, 390}};
  const std::vector<Probe> probes = probe(pages, game.path());
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const auto& [page, width] = pages[n];
    const Probe& p = probes[n];
    SCOPED_TRACE(page + " at " + std::to_string(width) + " pixels");
    EXPECT_EQ(p.width, width) << p.said;
    EXPECT_EQ(p.scroll, width) << p.said;
    EXPECT_EQ(p.wide, 0) << p.said;
    EXPECT_EQ(p.low, 0) << p.said;
    EXPECT_GE(p.smallest, 12.0) << p.said;
    EXPECT_GE(p.texts, page == widest ? 5000 : 20) << p.said;
  }
}

// Names and news as a caller could type them, each trying to become markup or to run.
TEST(BulletinsBrowserTest, ThePageShowsEveryHostileNameAsTextAndRunsNothing) {
  ASSERT_TRUE(fs::exists(kChromium)) << "Debian's chromium is missing: scripts/setup installs it";
  GameFolder game;
  game.write("data/characte.hlw",
             "3\n"
             "u1\n\"><img src=x onerror=alert(1)>\n\n1\nu2\n"
             "12 12 12 12 12 12 900 7 15 1 1 0  3 0 12 3 0\n"
             "u2\n<script>alert(1)</script>\n\n0\n"
             "12 12 12 12 12 12 500 4 15 1 1 0  3 0 4 0 0\n"
             "u3\nTom & \"Jerry's\" \x94\xC9\xCD\xBB\n\n0\n"
             "12 12 12 12 12 12 100 2 15 1 1 0  3 0 0 9 0\n");
  game.write("text/bullet.hlw",
             "\x03"
             "2<img src=x onerror=\"document.title='RAN'\">\n"
             "<script>document.body.append(document.createElement('hr'))</script>\n");
  game.write("data/record.hlw", "1\n<b onmouseover=alert(1)>u1 conquered u3</b>\n");
  int status = 0;
  std::string said;
  status = runBounded({STORMHALLOW_SCORES_BIN, game.path()}, 30, said);
  ASSERT_EQ(status, 0);
  const std::string page = game.path() + "/bulletins/scores.html";

  const std::string profile = game.path() + "/chromium-profile";
  std::string dom;
  ASSERT_EQ(chromium(profile, {"--dump-dom", "file://" + page}, dom), 0) << dom;
  EXPECT_TRUE(contains(dom, "<title>Stormhallow: Hero Rankings</title>")) << dom;
  EXPECT_EQ(count(dom, "<tr"), 4u) << dom;
  EXPECT_EQ(count(dom, "<tr class=\"slain\">"), 1u) << dom;
  EXPECT_EQ(count(dom, "<img"), 0u);
  EXPECT_EQ(count(dom, "<script"), 0u);
  EXPECT_EQ(count(dom, "<hr"), 0u);
  EXPECT_EQ(count(dom, "<b "), 0u);
  const char* shown[] = {
      "<td class=\"f11 name\">\"&gt;&lt;img src=x onerror=alert(1)&gt;</td>",
      "<td class=\"f11 name\">&lt;script&gt;alert(1)&lt;/script&gt;</td>",
      "<td class=\"f11 name\">Tom &amp; \"Jerry's\" \u00F6\u2554\u2550\u2557</td>",
      "<td class=\"f9\">SLAIN</td>",
      "&lt;img src=x onerror=\"document.title='RAN'\"&gt;",
      "&lt;b onmouseover=alert(1)&gt;u1 conquered u3&lt;/b&gt;",
  };
  for (const char* text : shown) {
    EXPECT_TRUE(contains(dom, text)) << text << "\n" << dom;
  }

  // For a person to look at: a desk and a phone.
  for (const char* size : {"1280,800", "390,844"}) {
    std::string sizeName = size;
    sizeName[sizeName.find(',')] = 'x';
    const std::string shot = std::string(BUILD_DIR) + "/bulletins-" + sizeName + ".png";
    fs::remove(shot);
    std::string ignored;
    EXPECT_EQ(chromium(profile,
                       {"--screenshot=" + shot, "--window-size=" + std::string(size),
                        "--hide-scrollbars", "file://" + page},
                       ignored),
              0);
    EXPECT_TRUE(fs::exists(shot)) << shot;
  }
}

TEST(BulletinsCommandTest, WrongArgumentsWriteNothingAndPrintWritesOneFormat) {
  GameFolder game;
  game.write("data/characte.hlw", kFightRoster);
  std::string out;
  EXPECT_EQ(runBounded({STORMHALLOW_SCORES_BIN, game.path(), "--print", "pdf"}, 30, out), 2);
  EXPECT_EQ(runBounded({STORMHALLOW_SCORES_BIN, "--fast", game.path()}, 30, out), 2);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fs::exists(game.path() + "/bulletins"));
  EXPECT_EQ(runBounded({STORMHALLOW_SCORES_BIN, game.path(), "--print", "asc"}, 30, out), 0);
  EXPECT_TRUE(contains(out, " 1.  Tess..........................Lev= 3  W= 1  L= 0  S=ALIVE\r\n"))
      << out;
  EXPECT_FALSE(fs::exists(game.path() + "/bulletins"));
}
