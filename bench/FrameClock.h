#pragma once
// Times frames one by one: the wall time, and the CPU time of the loop's thread. On the virtual clock a load
// waits for the decode pool inside its frame, so that the virtual time of its end never depends on the
// workers; the loop thread's CPU time is what the frame costs a real loop, which draws on meanwhile.
#include <time.h>

#include <algorithm>
#include <chrono>

namespace benchsupport {

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double wallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct FrameClock {
  double longestWall = 0, longestCpu = 0;
  /// Runs one frame and keeps the longest of each.
  template <class Fn>
  void time(Fn&& frame) {
    const double w0 = wallMs(), c0 = threadCpuMs();
    frame();
    longestCpu = std::max(longestCpu, threadCpuMs() - c0);
    longestWall = std::max(longestWall, wallMs() - w0);
  }
};

}  // namespace benchsupport
