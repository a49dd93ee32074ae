#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// Selling.
class SellController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its page.
  virtual void showWindow() { rt::trace("sell: the selling page is not built yet"); }
};

}  // namespace tarvek
