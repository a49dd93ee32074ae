#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Selling.
class SellController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
