/*
 * Gives each end-to-end test its own temporary game folder, copied from the demo's data and text
 * folders; tests read and write files by paths relative to it, and the destructor deletes it all.
 */
#include "tests/e2e/game_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/parameter_file.h"

namespace fs = std::filesystem;

GameFolder::GameFolder() {
  char pattern[] = "/tmp/stormhallow-e2e-XXXXXX";
  path_ = mkdtemp(pattern);
  for (const char* sub : {"data", "text"}) {
    fs::copy(fs::path(DEMO_DIR) / sub, fs::path(path_) / sub, fs::copy_options::recursive);
  }
}

GameFolder::~GameFolder() {
  std::error_code ignored;
  // Owner permissions are added back first so that remove_all can delete inside folders made
  // unwritable; errors are ignored so the destructor never throws.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

void GameFolder::writeParams(const std::string& user, bool sysop) {
  write("params.txt", parameterFile({.user = user, .sysop = sysop}));
}

std::string GameFolder::read(const std::string& path) const {
  // A missing file reads as an empty string.
  std::ifstream in(fs::path(path_) / path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void GameFolder::write(const std::string& path, const std::string& contents) const {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // test goes on.
  std::ofstream(fs::path(path_) / path, std::ios::binary) << contents;
}
