#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Achievements.
class AchievementController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
