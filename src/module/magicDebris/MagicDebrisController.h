#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Fragments.
class MagicDebrisController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
