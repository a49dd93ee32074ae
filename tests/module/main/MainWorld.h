#pragma once
// The whole world against the fake server's fixture world over loopback, on a kit with a stage and the
// placeholder packages, so the main window opens as after a real sign-in and can be tapped and shot.
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/menu/MenuController.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/FixtureWorld.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "ulvar/KitFixture.h"

namespace maintest {

class MainWorld : public kittest::KitFixture {
protected:
  static constexpr const char* kAccount = "uid-9911000";

  MainWorld() {
    rt::setTraceSink([this](const std::string& l) { lines.push_back(l); });
    stage->setColor(0x1B2430);
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    fake = std::make_unique<testsupport::FixtureWorld>(server);
    // The stamina prices as the hero configuration lists them: by purchase count, the last for any later.
    auto hero = testsupport::loadJsonFixture("900.json");
    hero.set("buyPhysicalStrengthConsumes", testsupport::json(R"([
        {"count": 1, "consumes": [{"term": 2, "amount": 20}]},
        {"count": 2, "consumes": [{"term": 2, "amount": 40}]},
        {"count": 3, "consumes": []},
        {"count": 4, "consumes": [{"term": 2, "amount": 80}]}])"));
    server.answer(900, hero);
    // VIP rows: daily stamina purchases and the stamina bonus by level.
    server.answer(3600, testsupport::json(R"([
        {"level": 0, "maxBuyPhysicalStrengthCount": 2, "addPhysicalStrengthLimitCount": 0},
        {"level": 1, "maxBuyPhysicalStrengthCount": 5, "addPhysicalStrengthLimitCount": 20},
        {"level": 2, "maxBuyPhysicalStrengthCount": 8, "addPhysicalStrengthLimitCount": 40}])"));
    // A player past the tutorial: the main window opens, not the prologue.
    fake->setRecord(kAccount, "guide",
                    testsupport::json(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])"));
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
  }
  ~MainWorld() override {
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }

  /// Signs in and waits until the main window is up with the home page shown and its show chain over.
  void openMain() {
    world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    ASSERT_TRUE(loop.runUntil([&] { return mainWindow().hasInit() && homeShown() && !loader().isShowing() &&
                                           server.idle(); }, 20000));
    frame();
  }
  bool homeShown() {
    auto* home = controllers().menuController->window();
    return home && onTop(home);
  }
  /// The window is the page shown on top of the main window's stack.
  bool onTop(const rt::DisplayObject* w) {
    return w && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == w;
  }
  bool waitFor(const std::function<bool()>& pred) { return loop.runUntil(pred, 20000); }
  /// Nothing loading and no request unanswered.
  bool settled() { return !loader().isShowing() && server.idle(); }
  /// Waits until settled, then draws a few frames so what the replies changed is on screen.
  void settle(int frames = 3) {
    waitFor([&] { return settled(); });
    driver.frame(frames);
  }
  /// Codes of the requests after the first `from`.
  std::vector<int> codesFrom(size_t from) const {
    std::vector<int> out;
    const auto& r = server.requests();
    for (size_t i = from; i < r.size(); ++i) out.push_back(r[i].code);
    return out;
  }

  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  tarvek::MainController& mainWindow() { return *controllers().mainController; }
  tarvek::module::main::MainWindowUI& ui() { return *mainWindow().window(); }
  tarvek::LoaderController& loader() { return *controllers().loaderController; }
  tarvek::AlertController& alerts() { return *controllers().alertController; }
  tarvek::WindowContainer& windows() { return world->windowContainer(); }

  std::vector<std::string> lines;
  testsupport::FakeGameServer server{loop};
  std::unique_ptr<testsupport::FixtureWorld> fake;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
};

}  // namespace maintest
