#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The upgrade hub.
class StrengthenLaboratoryController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("strengthen laboratory: the upgrade hub is not built yet"); }
};

}  // namespace tarvek
