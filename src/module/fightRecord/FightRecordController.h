#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The fight records.
class FightRecordController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
