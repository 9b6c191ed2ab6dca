#pragma once
// One program run in the benchmark's pseudo-terminal, as a caller's terminal would show it:
// its bytes counted, its key waits found on the screen, and its processor time and peak
// memory taken from the kernel when it ends.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/pty/pty_program.h"

struct RunFigures {
  double cpuSeconds = 0;     // user + system
  long peakKilobytes = 0;    // its own VmHWM
  double firstWaitMs = 0;    // start to the first key wait
  long long bytes = 0;       // written to the terminal
  long long writeCalls = 0;  // write system calls, to any file
  int exitStatus = -1;
  int keyWaits = 0;
};

class PtyRun : public PtyProgram {
 public:
  // Starts `argv` in `folder`, with the terminal's environment pinned. Its peak memory is
  // read only when `tracePeak`: the program is traced for it (a leak checker that traces
  // its own process cannot run then).
  PtyRun(const std::vector<std::string>& argv, const std::string& folder, int quietMs,
         bool tracePeak);

  enum class Wait { kReady, kEnded, kTimedOut };
  // Reads until the program waits for a key with `ready` true of the line of the cursor
  // (its text up to the cursor), after some output since the last key.
  Wait awaitKeyWait(const std::function<bool(const std::string&)>& ready, int timeoutMs);
  void send(unsigned char key);
  // Reads to the end and collects the figures; false if it did not end in time.
  bool finish(int timeoutMs);

  // Characters and colours of every cell, kCellBytes each, to compare two screens.
  static constexpr int kCellBytes = 10;
  std::string screenCells() const;
  const RunFigures& figures() const { return figures_; }

 protected:
  // Lets the traced program go on; at its exit, first reads its own peak memory.
  void stopped(int status) override;

 private:
  using Clock = std::chrono::steady_clock;
  // Reads what is there, waiting at most waitMs, and counts it: the bytes read, -1 at
  // the end.
  long read(int waitMs);

  int quietMs_;
  Clock::time_point started_;
  Clock::time_point lastByte_;
  Clock::time_point lastKey_;
  long long bytesSinceKey_ = 0;
  RunFigures figures_;
};
