#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The corps.
class ArmyGroupController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
