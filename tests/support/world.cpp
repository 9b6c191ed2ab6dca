#include "tests/support/world.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/entry.h"
#include "kit/console.h"
#include "kit/crt.h"
#include "kit/door.h"
#include "publish/bulletins.h"
#include "store/herofile.h"
#include "store/saved.h"
#include "store/state.h"
#include "tests/support/parameter_file.h"

namespace fs = std::filesystem;

double ScriptedRandom::next() {
  if (draws_.empty()) {
    return fallback_.next();
  }
  double d = draws_.front();
  draws_.pop_front();
  return d;
}

bool InstantLockWait::TAKE(int fd, off_t byte, int ms) {
  if (ms > 0 && whileWaiting) {
    whileWaiting();
  }
  struct flock range = LOCKRANGE(F_WRLCK, byte, 1);
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

void WorldTest::SetUp() {
  previousFolder_ = fs::current_path();
  char pattern[] = "/tmp/stormhallow-test-XXXXXX";
  folder = mkdtemp(pattern);
  fs::current_path(folder);
  fs::create_directories("data");
  fs::create_directories("text");
  RESETWORLD();
  OKANSI = true;
  CRT = &screen;
  CLOCK = &clock;
  RNG = &random;
  LOCKWAIT = &lockWait;
  // As the game's entry does.
  PUBLISHSAVES();
  screen.onKeyTime = [this](double s) { clock.pass(s); };
}

void WorldTest::TearDown() {
  CLOSELOG();
  SAVELISTENER = nullptr;
  CRT = nullptr;
  fs::current_path(previousFolder_);
  fs::remove_all(folder);
}

void WorldTest::writeFile(const std::string& path, const std::string& contents) {
  fs::path p = fs::path(folder) / path;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << contents;
}

std::string WorldTest::readFile(const std::string& path) const {
  std::ifstream in(fs::path(folder) / path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WorldTest::exists(const std::string& path) const {
  return fs::exists(fs::path(folder) / path);
}

void WorldTest::writeParams(const std::string& user, bool sysop, int width, bool colour) {
  writeFile("params.txt", parameterFile({user, sysop, width, colour}));
  PARAMFN = folder + "/params.txt";
}

void WorldTest::installDemo() {
  for (const char* sub : {"data", "text"}) {
    fs::copy(fs::path(DEMO_DIR) / sub, fs::path(folder) / sub,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

void WorldTest::fileRoster() {
  WRITEROSTER();
}

int WorldTest::runVisit() {
  // Each visit is a process of its own, which starts without a hang-up.
  HANGUP = 0;
  return RUNVISIT();
}

bool WorldTest::wrote(std::string_view text) const {
  return screen.transcript().find(text) != std::string::npos;
}

int WorldTest::timesWritten(std::string_view text) const {
  int n = 0;
  const std::string& t = screen.transcript();
  for (std::size_t at = t.find(text); at != std::string::npos; at = t.find(text, at + 1)) {
    ++n;
  }
  return n;
}

bool WorldTest::onScreen(std::string_view text) const {
  return screen.screenText().find(text) != std::string::npos;
}

int WorldTest::rowOf(std::string_view text) const {
  for (int y = 0; y < screen.height(); ++y) {
    if (screen.row(y).find(text) != std::string::npos) {
      return y;
    }
  }
  return -1;
}

int WorldTest::rowStarting(std::string_view start) const {
  for (int y = 0; y < screen.height(); ++y) {
    if (screen.row(y).starts_with(start)) {
      return y;
    }
  }
  return -1;
}
