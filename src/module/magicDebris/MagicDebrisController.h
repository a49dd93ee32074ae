#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// Fragments.
class MagicDebrisController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its page.
  virtual void showWindow() { rt::trace("magic debris: the fragments page is not built yet"); }
};

}  // namespace tarvek
