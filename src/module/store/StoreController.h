#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The card-pack shop.
class StoreController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("store: the shop is not built yet"); }
};

}  // namespace tarvek
