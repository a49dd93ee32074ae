#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The events window.
class NewsController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
