#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The competition hub.
class CompetitionController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
