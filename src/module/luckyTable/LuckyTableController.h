#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The lucky wheel.
class LuckyTableController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("lucky table: the lucky wheel is not built yet"); }
};

}  // namespace tarvek
