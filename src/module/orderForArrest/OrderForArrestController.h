#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The arrest warrants.
class OrderForArrestController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("order for arrest: the arrest warrants are not built yet"); }
};

}  // namespace tarvek
