#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The chapter map.
class MapController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
