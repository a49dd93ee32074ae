/*
 * Wires server push codes to methods of four controllers found through the shared container. Once
 * registered, a push goes from the command to its controller without passing through this class.
 */
#include "module/util/ObserverController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/devilGod/DevilGodController.h"
#include "module/main/MainController.h"
#include "module/menu/MenuController.h"

namespace tarvek {

void ObserverController::registerObservers() {
  if (_hasRegisted) return;
  // Each controller pointer is read here, not when a push arrives, so the controllers must be made
  // before this call.
  ControllerContainer& k = *controllerContainer;
  registerObserver(GameCommand::ROBBER_NOTIFY, rt::Handler(k.menuController, &MenuController::robberIsComing));
  registerObserver(GameCommand::ROCKY_NOTIFY, rt::Handler(k.menuController, &MenuController::devilIsComing));
  registerObserver(GameCommand::UPDATE_NOTIFY, rt::Handler(k.mainController, &MainController::updateHandler));
  registerObserver(GameCommand::CHAT_CHAT, rt::Handler(k.menuController, &MenuController::chatHandler));
  registerObserver(GameCommand::SYSTEM_NOTICE_NOTIFY, rt::Handler(k.menuController, &MenuController::systemHandler));
  // The method is DevilGodController's, so this controller has to be of that class or derived from
  // it.
  registerObserver(GameCommand::ROCKY_HP_CHANGE_NOTIFY,
                   rt::Handler(k.devilWarTrophiesController, &DevilGodController::updateHandler));
  registerObserver(GameCommand::TERRITORY_NOTIFY,
                   rt::Handler(k.armyBattleFightController, &ArmyBattleFightController::onCampFighterChange));
  registerObserver(GameCommand::TERRITORY_CORPSWAR_FIGHTDATA_NOTIFY,
                   rt::Handler(k.armyBattleFightController, &ArmyBattleFightController::fightDataHandler));
  registerObserver(GameCommand::FRIEND_NOTIFY, rt::Handler(k.menuController, &MenuController::updateFriendApply));
  registerObserver(GameCommand::GIFT_NOTIFY, rt::Handler(k.menuController, &MenuController::giftHandler));
  // Set after the last registration and never reset, so each code is added once per instance.
  _hasRegisted = true;
}

}  // namespace tarvek
