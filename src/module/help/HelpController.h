#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The help pages.
class HelpController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
