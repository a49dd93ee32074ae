#include "module/fight/FightController.h"

#include "runtime/core/Trace.h"

namespace tarvek {

void FightController::showView(const std::string& fightType, const std::string& fightId,
                               const rt::Handler& fightEndHandler, const rt::Handler& rewardsEndHandler) {
  _fightType = fightType;
  _fightId = fightId;
  _fightEndHandler = fightEndHandler;
  _rewardsEndHandler = rewardsEndHandler;
  rt::trace("battle control: a battle of kind \"" + fightType + "\" cannot open yet");
}

}  // namespace tarvek
