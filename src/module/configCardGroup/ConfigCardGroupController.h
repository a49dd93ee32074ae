#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The deck editor.
class ConfigCardGroupController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
