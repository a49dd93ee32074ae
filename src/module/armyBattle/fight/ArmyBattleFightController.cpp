#include "module/armyBattle/fight/ArmyBattleFightController.h"

namespace tarvek {

void ArmyBattleFightController::showWindow(int32_t, bool) {}

// The camps come from the join or watch reply, which only the battlefield screen sends.
void ArmyBattleFightController::onCampFighterChange(const rt::Value&, const rt::Value&) {}

void ArmyBattleFightController::fightDataHandler(const rt::Value& message, const rt::Value&) { pendingDuel_ = message; }

}  // namespace tarvek
