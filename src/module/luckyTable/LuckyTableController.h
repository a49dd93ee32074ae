#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The lucky wheel.
class LuckyTableController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
