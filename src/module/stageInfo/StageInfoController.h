#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The stage detail.
class StageInfoController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
