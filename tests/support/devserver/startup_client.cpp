// startup-client: the client signing in by itself against a running devserver (the benchmark's subject): the
// application class headless, the desktop SDK stand-in, a scripted player of the sign-in screens. Prints the
// milliseconds from its start to the main window and the peak resident memory, then exits 0 (1 on a timeout).
// With --window it runs in a real window as `make run` does; with --idle S it then leaves the home page alone
// for S seconds and reports the CPU share of one core (all its threads) and the resident memory over that time.
// Usage: startup-client ENTRY_URL [timeout_seconds=60] [--window] [--idle S]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "BuildSettings.h"
#include "extensions/DesktopExtensions.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/frontend/Frontend.h"
#include "support/devserver/SignInPlayer.h"
#include "tarvek.h"

namespace {
long statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}
long peakKb() { return statusKb("VmHWM:"); }

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  const auto began = std::chrono::steady_clock::now();
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup-client ENTRY_URL [timeout_seconds]\n");
    return 2;
  }
  double timeoutMs = 60000, idleSeconds = 0;
  bool window = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--window") window = true;
    else if (a == "--idle" && i + 1 < argc) idleSeconds = std::atof(argv[++i]);
    else timeoutMs = std::atof(argv[i]) * 1000;
  }
  rt::setTraceEnabled(false);
  rt::Loop loop(rt::Loop::ClockKind::Real);
  auto stage = rt::Stage::create();
  stage->setFrameRate(tarvek::tarvek::kForegroundFps);
  rt::FrontendOptions options;
  options.headless = !window;
  rt::Frontend frontend(*stage, loop, options);
  if (!frontend.open() && window) {
    std::printf("no window could be opened\n");
    return 1;
  }
  tarvek::DesktopExtensions::install();
  auto settings = tarvek::tarvek::Settings::fromBuild();
  settings.entryUrl = argv[1];
  // The update query goes to the same host, as in every build.
  settings.updateUrl = settings.entryUrl;
  if (const size_t at = settings.updateUrl.rfind("entry.php"); at != std::string::npos)
    settings.updateUrl.replace(at, 9, "update.php");
  settings.storageDir = std::string(build::binaryDir) + "/bench-storage/";
  settings.installedDir = std::string(build::binaryDir) + "/";
  auto app = std::make_shared<tarvek::tarvek>(settings);
  stage->addChild(app);
  testsupport::SignInPlayer player(*stage, *app);
  const bool reached = loop.runUntil([&] { return player.poll(); }, timeoutMs);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (reached) std::printf("main window after %.0f ms, peak resident %.1f MB\n", ms, peakKb() / 1024.0);
  if (reached && idleSeconds > 0) {
    // The first frames after the window shows (its last loads, the page's entrance) are not idle time.
    loop.runUntil([] { return false; }, 2000);
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t frames0 = loop.frameCount(), pictures0 = frontend.picturesShown();
    loop.runUntil([] { return false; }, idleSeconds * 1000);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("home page idle %.1f s (%s): cpu %.1f%% of one core, resident %.1f MB, %llu frames, %llu pictures\n",
                wall, frontend.presentPath(), 100 * (cpuSeconds() - cpu0) / wall, statusKb("VmRSS:") / 1024.0,
                static_cast<unsigned long long>(loop.frameCount() - frames0),
                static_cast<unsigned long long>(frontend.picturesShown() - pictures0));
    std::fflush(stdout);
  }
  if (!reached) std::printf("no main window within %.0f s (start-up stopped at step %d)\n", timeoutMs / 1000, int(app->step()));
  stage->removeChild(app);
  app.reset();
  return reached ? 0 : 1;
}
