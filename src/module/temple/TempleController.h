#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The temple.
class TempleController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
