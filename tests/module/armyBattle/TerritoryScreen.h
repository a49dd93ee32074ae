#pragma once
// The territory war's test world: the main window signed in against the fixture world, the player in a
// corps of a rank that may bid unless a test says otherwise, the map opened as the hub opens it, and the
// requests, alerts and taps on territories read as a player meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "ulvar/core/components/Image.h"

namespace territorytest {

using rt::Value;
using tarvek::ArmyBattleChooseController;
using tarvek::ArmyBattleChooseView;
using testsupport::json;

class TerritoryScreen : public maintest::MainWorld {
protected:
  /// The server day the fixture clock (30) falls on starts here; tests set the time of day from it.
  static constexpr int32_t kDayStart = 1700000000 - 1700000000 % 86400;

  TerritoryScreen() {
    // Sparring and the territory war open at once, the arena from level 10 (the player is level 3).
    server.answer(2200, json(R"([{"type": 6, "level": 1, "describe": "切磋"}, {"type": 7, "level": 10,
                                 "describe": "竞技场"}, {"type": 10, "level": 1, "describe": "军团战"}])"));
  }

  /// Signs in with the player's corps state set first (0: no corps); rank 4 may bid.
  void signIn(int corpsId = 9, int rank = 4) {
    fake->corpsState().set("corpsId", corpsId);
    fake->corpsState().set("militaryRankType", rank);
    openMain();
  }
  /// Signs in at that second of the server day.
  void signInAt(int32_t secondOfDay, int corpsId = 9, int rank = 4) {
    fake->setServerTime(kDayStart + secondOfDay);
    signIn(corpsId, rank);
  }
  ArmyBattleChooseController& map() { return *controllers().armyBattleChooseController; }
  tarvek::ArmyBattleFightController& battlefield() { return *controllers().armyBattleFightController; }
  ArmyBattleChooseView::UI& page() { return *map().view().page.ui(); }
  bool settled() { return server.idle() && !loader().isShowing(); }
  void settle() {
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    driver.frame(3);
  }
  void open() {
    codes();
    map().showWindow();
    ASSERT_TRUE(waitFor([&] { return map().view().page.ui() && onTop(map().view().page.ui()) && settled(); }));
    driver.frame(3);
  }
  /// The codes of the requests since the last call.
  std::vector<int> codes() {
    std::vector<int> out;
    const auto& all = server.requests();
    for (size_t i = seen; i < all.size(); ++i) out.push_back(all[i].code);
    seen = all.size();
    return out;
  }
  const testsupport::FakeGameServer::Request& lastRequest() { return server.requests().back(); }

  /// The stage point of a map point (the map is drawn in its own 640 x 960 space).
  rt::Point onMap(double x, double y) { return page().box_map->localToGlobal({x, y}); }
  /// The centre of a slot's territory in the fixture art.
  rt::Point slotCentre(int slot) {
    static const double centres[12][2] = {{150, 200}, {90, 495},  {110, 855}, {490, 765}, {530, 385}, {100, 660},
                                          {130, 350}, {330, 630}, {330, 310}, {290, 810}, {540, 565}, {305, 475}};
    return onMap(centres[slot - 1][0], centres[slot - 1][1]);
  }
  /// A press and a release on the map, then the frames and replies that follow.
  void tapSlot(int slot) { tapBetween(slotCentre(slot), slotCentre(slot)); }
  void tapBetween(rt::Point press, rt::Point release) {
    driver.press(press.x, press.y);
    driver.release(release.x, release.y);
    driver.frame(2);
  }
  /// The text of the alert showing, its markup as queued; "" when none shows.
  std::string alertText() { return alerts().alertShowing() ? alerts().queue().front().text : std::string(); }
  /// Closes the alert showing with a tap.
  void closeAlert() {
    alerts().tap();
    driver.frame(2);
  }
  int popUps() { return windows().getPopWindowChildrenNum(); }

  size_t seen = 0;
};

}  // namespace territorytest
