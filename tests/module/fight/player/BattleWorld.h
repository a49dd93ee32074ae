#pragma once
// A battle on the virtual clock: the battle packages, the fixture world's stores, every controller, and the window
// container on the stage. Header-only; shared by the battle playback tests and the battle benchmark.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "container/ControllerContainer.h"
#include "container/ResourceContainer.h"
#include "container/WindowContainer.h"
#include "module/fight/player/BattlePlayer.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/Command.h"
#include "runtime/assets/ClassDomain.h"
#include "support/StoreWorld.h"
#include "ulvar/KitFixture.h"
#include "ulvar/MConfig.h"

namespace battletest {

struct NoSend : orvel::ICommandHandler {
  void sendCommand(int, const rt::Value&) override {}
};

/// Everything a battle needs besides the loop and the kit, which must exist first.
struct BattleSetup {
  explicit BattleSetup(rt::Sprite& main) {
    rt::Loop& loop = rt::Loop::current();
    for (const char* name : {"public", "fight"}) {
      bool loaded = false;
      rt::ClassDomain::program().loadFile(std::string(build::binaryDir) + "/assets/" + name + ".pkg",
                                          [&](bool, const std::string&) { loaded = true; });
      for (int i = 0; i < 10 && !loaded; ++i) loop.advance(34);
    }
    ulvar::MConfig::resPath = std::string(build::binaryDir) + "/";
    // Installed as the app is: the packages under assets/, the effect packages under fight/.
    std::error_code ec;
    std::filesystem::create_directories(installed, ec);
    std::filesystem::create_directory_symlink(std::string(build::binaryDir) + "/assets", installed / "assets", ec);
    std::filesystem::create_directory_symlink(std::string(build::binaryDir) + "/assets/fight", installed / "fight", ec);
    tarvek::UrlManager::init("/nonexistent/storage", installed.string());
    controllers = std::make_unique<tarvek::ControllerContainer>(&command, &world.data, &windows, &resources);
    main.addChild(windowsRef);
  }
  ~BattleSetup() {
    if (playback().state() != "close") playback().close();
    controllers.reset();
    std::error_code ec;
    std::filesystem::remove_all(installed, ec);
  }

  tarvek::FightPlayerController& playback() { return *controllers->fightPlayerController; }
  tarvek::Battlefield& field() { return *playback().battlePlayer->battlefield; }

  /// Prepares a battle and builds its camps from init; false when the screen never came.
  bool open(const rt::Value& init, double ratio) {
    playback().prepare([](tarvek::BattleUI*) {}, true);
    for (int i = 0; i < 10 && playback().state() != "prepare"; ++i) rt::Loop::current().advance(34);
    if (playback().state() != "prepare") return false;
    playback().setAccelerateRatio(ratio);
    playback().init(init);
    return true;
  }
  /// Advances the clock until done or the limit (virtual ms); true when done.
  static bool runUntil(const std::function<bool()>& done, double limitMs) {
    for (double t = 0; t < limitMs && !done(); t += 10) rt::Loop::current().advance(10);
    return done();
  }

  std::filesystem::path installed =
      std::filesystem::temp_directory_path() / ("battle-world-" + std::to_string(::getpid()));
  testsupport::StoreWorld world{testsupport::kFacadeWorld};
  NoSend sender;
  orvel::Command command{&sender};
  std::shared_ptr<tarvek::WindowContainer> windowsRef = std::make_shared<tarvek::WindowContainer>();
  tarvek::WindowContainer& windows = *windowsRef;
  tarvek::ResourceContainer resources;
  std::unique_ptr<tarvek::ControllerContainer> controllers;
};

class BattleWorld : public kittest::KitFixture {
protected:
  tarvek::FightPlayerController& playback() { return setup.playback(); }
  tarvek::Battlefield& field() { return setup.field(); }
  void open(const rt::Value& init, double ratio) { ASSERT_TRUE(setup.open(init, ratio)); }
  bool runUntil(const std::function<bool()>& done, double limitMs) { return BattleSetup::runUntil(done, limitMs); }

  BattleSetup setup{*main};
  tarvek::WindowContainer& windows = setup.windows;
};

}  // namespace battletest
