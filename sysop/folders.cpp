#include "sysop/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "flow/check.h"
#include "kit/clock.h"
#include "kit/ending.h"
#include "kit/owner.h"
#include "kit/textfile.h"

namespace {
// Whatever it holds, a folder is a demo game with these in it.
bool isGame(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "data" / "characte.hlw", error) &&
         std::filesystem::is_directory(folder / "text", error);
}

// The plain files of one folder of a game, by name, those KEEP keeps.
template <typename Keep>
void readFolder(const std::string& folder, const std::string& sub, Keep keep,
                std::vector<GAMEFILE>& files) {
  const std::string path = sub.empty() ? folder : folder + "/" + sub;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && !name.ends_with(".tmp") && keep(name)) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string file = path + "/" + name;
    struct stat st {};
    TextFile f;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    if (!f.open(file)) {
      FATAL(file, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    files.push_back({sub.empty() ? name : sub + "/" + name, f.contents(), st.st_mode & 0777});
  }
}

void writeAll(int fd, const std::string& path, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      FATAL(path, 0, std::string("cannot be written (") + std::strerror(error) + ")");
    }
    done += static_cast<std::size_t>(n);
  }
}
}  // namespace

std::string DEMOFOLDER() {
  std::vector<std::filesystem::path> places;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    places.push_back(program.parent_path() / STORMHALLOW_DEMO_FROM_PROGRAM);
  }
  // A program run from its build folder takes the demo of its sources.
  places.emplace_back(STORMHALLOW_DEMO_SOURCE);
  places.emplace_back(STORMHALLOW_DEMO_INSTALLED);
  for (const std::filesystem::path& place : places) {
    if (isGame(place)) {
      return std::filesystem::weakly_canonical(place, error).string();
    }
  }
  return "";
}

std::vector<GAMEFILE> GAMEFILES(const std::string& FOLDER) {
  std::vector<GAMEFILE> files;
  readFolder(
      FOLDER, "data", [](const std::string& name) { return name != "visits.lck"; }, files);
  readFolder(
      FOLDER, "text",
      [](const std::string& name) {
        return std::find(SCREENFILES.begin(), SCREENFILES.end(), name) != SCREENFILES.end();
      },
      files);
  readFolder(
      FOLDER, "", [](const std::string& name) { return name == "league.ini"; }, files);
  readFolder(
      FOLDER, "league", [](const std::string&) { return true; }, files);
  return files;
}

void WRITEGAME(const std::vector<GAMEFILE>& FILES, const std::string& TO) {
  for (const GAMEFILE& file : FILES) {
    const std::string path = TO + "/" + file.PATH;
    const std::string folder = FOLDEROF(path);
    if (folder != TO && !MAKEFOLDER(folder) && errno != EEXIST) {
      FATAL(folder, 0, std::string("cannot be made (") + std::strerror(errno) + ")");
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file.MODE);
    if (fd < 0) {
      FATAL(path, 0, std::string("cannot be made (") + std::strerror(errno) + ")");
    }
    OWNLIKE(fd, folder);
    // After the owner, which clears set-id bits; the key stays its owner's alone.
    if (::fchmod(fd, file.MODE) != 0) {
      const int error = errno;
      ::close(fd);
      FATAL(path, 0, std::string("cannot be written (") + std::strerror(error) + ")");
    }
    writeAll(fd, path, file.TEXT);
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
      FATAL(path, 0, std::string("cannot be written (") + std::strerror(errno) + ")");
    }
  }
}

std::string DATEDFOLDER(const std::string& PLACE) {
  const CalendarDate date = CLOCK->today();
  const int minutes = static_cast<int>(CLOCK->secondsSinceMidnight()) / 60 % 1440;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "stormhallow-%04d-%02d-%02dT%02d%02d", date.year % 10000,
                date.month % 100, date.day % 100, minutes / 60, minutes % 60);
  const std::string base = PLACE + (PLACE.ends_with('/') ? "" : "/") + stamp;
  for (int n = 1; n < 100; ++n) {
    const std::string path = n == 1 ? base : base + "-" + std::to_string(n);
    if (MAKEFOLDER(path, ".")) {
      return path;
    }
    if (errno != EEXIST) {
      FATAL(path, 0, std::string("cannot be made (") + std::strerror(errno) + ")");
    }
  }
  FATAL(base, 0, "cannot be made: 99 backups of this minute are there already");
}
