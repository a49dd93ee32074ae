#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The battle control.
class FightController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
