// startup-client: the client signing in by itself against a running devserver (the benchmark's subject): the
// application class headless, the desktop SDK stand-in, a scripted player of the sign-in screens. Prints the
// milliseconds from its start to the main window and the peak resident memory, then exits 0 (1 on a timeout).
// Usage: startup-client ENTRY_URL [timeout_seconds=60]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "extensions/DesktopExtensions.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/frontend/Frontend.h"
#include "support/devserver/SignInPlayer.h"
#include "tarvek.h"

namespace {
long peakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}
}  // namespace

int main(int argc, char** argv) {
  const auto began = std::chrono::steady_clock::now();
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup-client ENTRY_URL [timeout_seconds]\n");
    return 2;
  }
  const double timeoutMs = (argc > 2 ? std::atof(argv[2]) : 60) * 1000;
  rt::setTraceEnabled(false);
  rt::Loop loop(rt::Loop::ClockKind::Real);
  auto stage = rt::Stage::create();
  rt::FrontendOptions options;
  options.headless = true;
  rt::Frontend frontend(*stage, loop, options);
  frontend.open();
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
  else std::printf("no main window within %.0f s (start-up stopped at step %d)\n", timeoutMs / 1000, int(app->step()));
  stage->removeChild(app);
  app.reset();
  return reached ? 0 : 1;
}
