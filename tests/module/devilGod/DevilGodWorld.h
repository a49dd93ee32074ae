#pragma once
// The devil-god pages against the fixture world: the boss page opened from the home page's box, driven as a
// player would, with helpers to read its counters and the requests it sent.
#include <string>
#include <vector>

#include "layouts/module/devilGod/DevilGodUI.h"
#include "layouts/module/devilGod/DevilRankItemRendererUI.h"
#include "layouts/module/devilGod/DevilRankUI.h"
#include "layouts/module/devilGod/DevilWarTrophiesItemRendererUI.h"
#include "layouts/module/devilGod/DevilWarTrophiesUI.h"
#include "module/devilGod/DevilGodController.h"
#include "module/main/MainWorld.h"
#include "support/Screens.h"
#include "util/ModelManager.h"

namespace devilgodtest {

using tarvek::module::devilGod::DevilGodUI;
using tarvek::module::devilGod::DevilRankItemRendererUI;
using tarvek::module::devilGod::DevilRankUI;
using tarvek::module::devilGod::DevilWarTrophiesItemRendererUI;
using tarvek::module::devilGod::DevilWarTrophiesUI;

class DevilGodWorld : public maintest::MainWorld {
protected:
  tarvek::DevilGodController& devil() { return *controllers().devilWarTrophiesController; }
  DevilGodUI* page() { return devil().view().window().ui(); }
  DevilRankUI* rank() { return devil().view().rankWindow().ui(); }
  DevilWarTrophiesUI* trophies() { return devil().view().trophiesWindow().ui(); }
  /// The boss page opened (signed in first when not yet).
  void openBoss() {
    if (!world->controllerContainer || !mainWindow().hasInit()) openMain();
    from = server.requests().size();
    devil().showWindow();
    ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
    driver.frame(3);
  }
  /// The cool-down that runs `seconds` more from now, and the invasion `endIn` seconds more.
  void setCounters(int seconds, int endIn) {
    const int now = tarvek::ModelManager::getTime();
    fake->devilState().set("markCdTime", now);
    fake->devilState().set("rockyCD", seconds);
    rt::Value boss = testsupport::loadJsonFixture("2403.json");
    boss.set("appearTime", now + endIn - 7200);
    server.answer(2403, boss);
  }
  /// The devil-god codes sent since the last call (the role infos among them; the home page's and the
  /// unlock record's left out).
  std::vector<int> sent() {
    std::vector<int> out;
    for (int code : codesFrom(from))
      if (code == 105 || (code >= 2400 && code <= 2410)) out.push_back(code);
    from = server.requests().size();
    return out;
  }
  /// Waits until the server has the request of code.
  bool arrived(int code) {
    return waitFor([&] {
      for (int c : codesFrom(from))
        if (c == code) return true;
      return false;
    });
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  size_t from = 0;
};

}  // namespace devilgodtest
