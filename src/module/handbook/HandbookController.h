#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The handbook.
class HandbookController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("handbook: the card handbook is not built yet"); }
  /// Opens the rune handbook.
  virtual void showRuneWindow() { rt::trace("handbook: the rune handbook is not built yet"); }
};

}  // namespace tarvek
