#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The upgrade hub.
class StrengthenLaboratoryController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
