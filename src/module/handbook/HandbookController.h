#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The handbook.
class HandbookController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
