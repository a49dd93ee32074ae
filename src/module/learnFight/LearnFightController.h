#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Sparring.
class LearnFightController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
