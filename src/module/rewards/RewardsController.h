#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The reward pop-ups.
class RewardsController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
