#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Strengthening of cards and runes.
class StrengthController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
