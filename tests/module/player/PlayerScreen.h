#pragma once
// The game world headless on a socketless link, with the sign-in packages, a driver and fixed role names.
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerController.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "ulvar/KitFixture.h"

namespace playertest {

class PlayerScreen : public kittest::KitFixture {
protected:
  PlayerScreen() {
    rt::setTraceSink([this](const std::string& line) { traces += line + "\n"; });
    stage->setColor(0x1B2430);
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    auto owned = std::make_unique<testsupport::MemoryLink>();
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::move(owned));
    player().view().setNameSource([this](int sex) { return (sex == 1 ? "男名" : "女名") + std::to_string(++drawn); });
  }
  ~PlayerScreen() override {
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }
  /// A reply the stores take as if the game server had sent it.
  void reply(int code, const rt::Value& content, int errorNo = 0) {
    link->arrive(testsupport::FakeGameServer::replyFrame(code, content, errorNo));
    frame();
  }
  /// Runs the clock (and the package loads) until the predicate holds; false after 20 s of real time.
  bool waitFor(const std::function<bool()>& done) {
    loop.runUntil([&] {
      frame();
      return done();
    }, 20000);
    return done();
  }
  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  tarvek::PlayerController& player() { return *controllers().playerController; }
  tarvek::AlertController& alerts() { return *controllers().alertController; }
  bool busy() { return controllers().loaderController->isShowing(); }

  testsupport::MemoryLink* link = nullptr;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
  int drawn = 0;
  std::string traces;
};

}  // namespace playertest
