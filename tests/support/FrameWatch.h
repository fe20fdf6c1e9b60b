// FrameWatch: runs fixed-step frames against a network peer and measures them: the
// longest frame and the growth of resident memory (from /proc/self/statm, sampled after
// every frame).
//
// A frame's length is its CPU time on this thread: a shared, loaded machine may take the
// processor away in the middle of a frame, but it cannot make the frame do more work, so
// the bound holds there too. A frame that waits (on a socket, a lock) spends wall time
// instead; the longest wall time is kept as well, for the generous bound beside it.
//
// Memory is what the process holds: freed blocks the allocator kept are handed back
// (malloc_trim) before each sample. Under AddressSanitizer freed blocks wait in its
// quarantine and resident memory says nothing about the code: kMemoryIsMeasured is false
// there, and tests skip their memory bounds.
#pragma once

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "engine/scene/World.h"

namespace testsupport {

class FrameWatch {
 public:
  static constexpr double kMiB = 1024.0 * 1024.0;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kMemoryIsMeasured = false;
#else
  static constexpr bool kMemoryIsMeasured = true;
#endif

  // Resident memory of the process now, in bytes (0 when /proc cannot be read).
  static double ResidentBytes() {
    ::malloc_trim(0);
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) : 0;
  }

  FrameWatch() : residentAtStart_(ResidentBytes()), residentPeak_(residentAtStart_) {}

  // Frames (1 ms apart, letting the peer work) until done() holds; false when `wallLimit`
  // passes first.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds wallLimit,
                 double dt = 1.0 / 60.0) {
    const auto end = std::chrono::steady_clock::now() + wallLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Step(double dt = 1.0 / 60.0) {
    const double cpu0 = ThreadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    engine::World::Step(dt);
    longestCpuMs_ = std::max(longestCpuMs_, (ThreadCpuSeconds() - cpu0) * 1000.0);
    longestWallMs_ =
        std::max(longestWallMs_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count());
    residentPeak_ = std::max(residentPeak_, ResidentBytes());
    ++frames_;
  }

  double LongestFrameMs() const { return longestCpuMs_; }     // CPU time of this thread
  double LongestFrameWallMs() const { return longestWallMs_; }
  double GrowthMiB() const { return (residentPeak_ - residentAtStart_) / kMiB; }
  long frames() const { return frames_; }

 private:
  static double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }

  double residentAtStart_;
  double residentPeak_;
  double longestCpuMs_ = 0;
  double longestWallMs_ = 0;
  long frames_ = 0;
};

}  // namespace testsupport
