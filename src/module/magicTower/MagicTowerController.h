#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The tower.
class MagicTowerController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
