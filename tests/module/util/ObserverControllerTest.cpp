/*
 * Checks which message codes ObserverController ties to which controller methods, and what a push
 * changes before and after that tie exists. The first test hands it a channel that only records
 * addObserver calls, then compares codes and handlers in order. The second sends pushes through a
 * LinkWorld and reads the hero data, the menu and the written requests. It registers the observers
 * by hand halfway, so the same kind of push can be seen on both sides of the registration.
 */
#include <gtest/gtest.h>

#include "module/chat/ChatPanel.h"

#include "container/ControllerContainer.h"
#include "core/GameError.h"
#include "data/HeroData.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/devilGod/DevilGodController.h"
#include "module/main/MainController.h"
#include "module/menu/MenuController.h"
#include "module/util/LinkWorld.h"
#include "module/util/ObserverController.h"

using rt::Value;
using namespace tarvek;

namespace {

// A channel that records each observer added, in order.
struct RecordingChannel : orvel::ICommand {
  std::vector<std::pair<int, rt::Handler>> added;
  void call(int, const rt::Handler&, const Value&, const Value&) override {}
  void addObserver(int code, const rt::Handler& h, const Value&) override { added.emplace_back(code, h); }
  void removeObserver(int, const rt::Handler&) override {}
  void clearCallback() override {}
  void clearObserver() override {}
};

}  // namespace

TEST(ObserverController, TenObserversRegisteredOnceInOrder) {
  utiltest::LinkWorld w;
  ControllerContainer& k = w.controllers();
  RecordingChannel channel;
  ObserverController observers(&channel, &k);
  observers.registerObservers();
  // The repeat must add nothing: a second round would leave twenty entries where ten are expected.
  observers.registerObservers();
  const std::vector<std::pair<int, rt::Handler>> expected = {
      {-2306, rt::Handler(k.menuController, &MenuController::robberIsComing)},
      {-2408, rt::Handler(k.menuController, &MenuController::devilIsComing)},
      {-2600, rt::Handler(k.mainController, &MainController::updateHandler)},
      {1400, rt::Handler(k.menuController, &MenuController::chatHandler)},
      {-3101, rt::Handler(k.menuController, &MenuController::systemHandler)},
      {-2411, rt::Handler(k.devilWarTrophiesController, &DevilGodController::updateHandler)},
      {-3020, rt::Handler(k.armyBattleFightController, &ArmyBattleFightController::onCampFighterChange)},
      {-3021, rt::Handler(k.armyBattleFightController, &ArmyBattleFightController::fightDataHandler)},
      {-1120, rt::Handler(k.menuController, &MenuController::updateFriendApply)},
      {-2802, rt::Handler(k.menuController, &MenuController::giftHandler)},
  };
  // An ASSERT, since the loop below indexes added by the expected size and would read past the end
  // of a shorter list.
  ASSERT_EQ(channel.added.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(channel.added[i].first, expected[i].first);
    EXPECT_TRUE(channel.added[i].second.sameAs(expected[i].second));
  }
  EXPECT_TRUE(observers.hasRegisted());
}

TEST(ObserverController, PushesBeforeTheRegistrationReachOnlyTheStores) {
  utiltest::LinkWorld w;
  auto* hero = w.world->data()->getSubData<HeroData>();
  auto push = [&](int level) {
    w.reply(-2600, Value::object({{"level", level}, {"experience", 5}, {"physicalStrength", -1}, {"goldCoin", -1},
                                  {"crystal", -1}, {"magicTicket", -1}, {"flower", -1}, {"vipLevel", -1}}));
  };
  push(6);
  // A -2600 push works in two stages: the raw values land in updateData without any observer, and
  // level changes only once MainController::updateHandler is registered for the code. Hence 6 here
  // but still 0 below, and 7 in level after the registration.
  EXPECT_EQ(hero->updateData["level"], Value(6));
  EXPECT_EQ(hero->level, 0);  // the main window did not fold it in
  w.controllers().observerController->registerObservers();
  push(7);
  EXPECT_EQ(hero->level, 7);

  auto& menu = *w.controllers().menuController;
  w.reply(1400, Value::object({{"roleName2", "关羽"}}), GameError::ERROR_PLAYER_NOT_ON_LINE);
  // Without the kit the chat panel cannot be built: the line is dropped with a log line, and nothing breaks.
  EXPECT_FALSE(menu.chat().panelShown());
  w.reply(-2306, Value::object({{"robberAppear", true}}));
  EXPECT_TRUE(menu.robberSignShown);
  // The devil god's hit points push fetches its list again.
  size_t written = w.link->written.size();
  w.reply(-2411, Value::object({{"hp", 10}}));
  EXPECT_EQ(w.link->written.size(), written + 1);
}
