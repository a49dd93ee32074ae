#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The change log.
class UpdateRecordController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
