// The client's entry point: the stage in a window, or headless when asked (--headless, TARVEK_HEADLESS=1)
// or when no display opens, with the application object on it. Ends when the app does, or on SIGINT/SIGTERM.
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "GlobalData.h"
#include "extensions/DesktopExtensions.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/frontend/Frontend.h"
#include "tarvek.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

tarvek::tarvek::Settings settings() {
  auto s = tarvek::tarvek::Settings::fromBuild();
  tarvek::UrlManager::init();
  // Run from the build tree, the packages lie in the build folder rather than beside the executable.
  if (tarvek::UrlManager::getUrl(tarvek::tarvek::kFontPackage).empty()) {
    s.storageDir = tarvek::UrlManager::urlBases[0];
    s.installedDir = std::string(build::binaryDir) + "/";
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  rt::Loop loop(rt::Loop::ClockKind::Real);
  auto stage = rt::Stage::create(tarvek::GlobalData::windowRealWidth, tarvek::GlobalData::windowRealHeight);
  stage->setFrameRate(tarvek::tarvek::kForegroundFps);
  stage->setColor(0x000000);
  rt::FrontendOptions options;
  options.headless = headless;
  rt::Frontend frontend(*stage, loop, options);
  if (!frontend.open() || frontend.headless()) rt::trace("tarvek: running headless");

  tarvek::DesktopExtensions::install();
  auto app = std::make_shared<tarvek::tarvek>(settings());
  stage->addChild(app);
  loop.setInterval(100, [&] {
    if (stopRequested) loop.quit();
  });
  loop.run();
  // The world and the kit go while the stage and the loop they use still exist.
  stage->removeChild(app);
  app.reset();
  return rt::Device::exitRequested() ? rt::Device::exitCode() : 0;
}
