#pragma once
// The game world on a stage with the alert module's art, a memory link for replies and a screen driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "support/Screens.h"
#include "ulvar/KitFixture.h"

namespace alerttest {

using tarvek::AlertController;

/// The game world on the stage with the alert art loaded, driven as a player would.
class AlertScreen : public kittest::KitFixture {
public:
  AlertScreen() {
    rt::setTraceSink([](const std::string&) {});
    stage->setColor(0x1B2430);
    for (const char* name : {"public", "alert"}) loadPackage(std::string(build::binaryDir) + "/assets/" + name + ".pkg");
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    auto owned = std::make_unique<testsupport::MemoryLink>();
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::move(owned));
    frame();
  }
  ~AlertScreen() override {
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }

  AlertController& alerts() { return *world->controllerContainer->alertController; }
  tarvek::WindowContainer& windows() { return world->windowContainer(); }
  tarvek::module::alert::AlertUI& window() { return alerts().view().alert(); }
  bool onAlertLayer() { return window().parent() == windows().getAlertWindowLayer().get(); }
  /// The message the window shows now, or "" when no alert is up.
  std::string shownText() {
    driver.frame();
    return alerts().alertShowing() ? driver.text("text_content") : "";
  }
  rt::Handler note(const std::string& what) {
    return rt::Handler([this, what] { log.push_back(what); });
  }
  /// A tap on the transparent screen above the panel.
  void tapOutside() { driver.tapAt(320, 120); }

  testsupport::MemoryLink* link = nullptr;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
  std::vector<std::string> log;
};

}  // namespace alerttest
