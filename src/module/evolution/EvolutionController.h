#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Cultivation, evolution and refresh.
class EvolutionController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
