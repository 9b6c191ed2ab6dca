// A door that crashes on purpose once the caller's terminal is raw, so that the end-to-end
// tests can see a real crash give the terminal back. Argument: segv, bus or fpe.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string_view>

#include "kit/console.h"
#include "kit/crt.h"
#include "kit/curses_console.h"

namespace {
volatile int sink = 0;

void crash(std::string_view how) {
  if (how == "segv") {
    int* volatile nowhere = nullptr;
    sink = *nowhere;
  } else if (how == "fpe") {
    // Both read at run time, or the compiler may do without the division.
    volatile int zero = 0;
    sink = sink / zero;
  } else if (how == "bus") {
    // A mapped page beyond the end of its file.
    const int fd = ::open("empty.map", O_RDWR | O_CREAT | O_TRUNC, 0600);
    const auto* page =
        static_cast<volatile int*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    sink = *page;
  }
}
}  // namespace

int main(int argc, char** argv) {
  CursesConsole console(std::nullopt);
  CRT = &console;
  PROMPT("Ready to crash");
  unsigned char key = 0;
  GETKEY(key);
  crash(argc > 1 ? argv[1] : "");
  return 1;
}
