// The client's entry point: the stage in a window (or headless), the kit, the font and the game world.
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "GlobalData.h"
#include "TarvekGameWorld.h"
#include "module/util/UrlManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/frontend/Frontend.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"

namespace {

constexpr const char* kFontPackage = "assets/embed.pkg";
/// Without a window nothing can end the run, so a headless run stops by itself.
constexpr double kHeadlessRunMs = 1500;

void registerFont() {
  std::string location = tarvek::UrlManager::getUrl(kFontPackage);
  if (location.empty()) {
    rt::trace(std::string("tarvek: the font package ") + kFontPackage + " is missing; text will not show");
    return;
  }
  auto& domain = rt::ClassDomain::program();
  domain.loadFile(location, [&domain](bool ok, const std::string&) {
    auto root = ok ? ulvar::embed::create(domain) : nullptr;
    if (!root || !root->registerFont(domain)) rt::trace("tarvek: the font package defines no usable font");
  });
}

}  // namespace

int main() {
  rt::Loop loop(rt::Loop::ClockKind::Real);
  auto stage = rt::Stage::create(tarvek::GlobalData::windowRealWidth, tarvek::GlobalData::windowRealHeight);
  stage->setFrameRate(30);
  stage->setColor(0x000000);
  auto application = std::make_shared<rt::Sprite>();
  stage->addChild(application);

  rt::Frontend frontend(*stage, loop);
  bool windowed = frontend.open() && !frontend.headless();

  tarvek::UrlManager::init();
  // Run from the build tree, the packages lie in the build folder rather than beside the executable.
  if (tarvek::UrlManager::getUrl(kFontPackage).empty())
    tarvek::UrlManager::init(tarvek::UrlManager::urlBases[0], build::binaryDir);
  registerFont();

  ulvar::App::init(*application);
  auto world = std::make_unique<tarvek::TarvekGameWorld>(application.get());
  rt::trace("tarvek: the sign-in is not available in this build");

  if (!windowed) loop.setTimeout(kHeadlessRunMs, [&] { loop.quit(); });
  loop.run();
  // The kit's managers are static: they go while the world, the stage and the loop they use still exist.
  world.reset();
  ulvar::App::reset();
  return 0;
}
