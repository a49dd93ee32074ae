#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The soft-keyboard input.
class InputController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
