#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The robbers.
class RobbersTurnUpController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
