#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The arena.
class RankFightController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
