#pragma once
// The live territory battlefield.
#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ControllerContainer;

class ArmyBattleFightController : public orvel::Controller {
public:
  ArmyBattleFightController(orvel::ICommand* cmd, orvel::IData* gameData, ControllerContainer* controllers)
      : orvel::Controller(cmd), data(gameData), controllerContainer(controllers) {}

  /// Opens the battlefield of a territory: joining (true) or watching (false).
  void showWindow(int32_t configId, bool joinFight);
  /// Observer of the camp push: a member joins or leaves a camp of the battle joined or watched.
  void onCampFighterChange(const rt::Value& message, const rt::Value& param);
  /// Observer of the duel push: the duel waits until the pre-battle countdown has ended.
  void fightDataHandler(const rt::Value& message, const rt::Value& param);

  /// The duel that waits for its playback.
  const rt::Value& pendingDuel() const { return pendingDuel_; }

private:
  orvel::IData* data;
  ControllerContainer* controllerContainer;
  rt::Value pendingDuel_;
};

}  // namespace tarvek
