#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// VIP levels.
class VipController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
