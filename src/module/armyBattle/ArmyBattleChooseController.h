#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The territory map and bidding.
class ArmyBattleChooseController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
