#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The beauties.
class BeautyController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
