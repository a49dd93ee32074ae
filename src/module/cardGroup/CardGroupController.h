#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The deck overview.
class CardGroupController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
