#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The deck overview.
class CardGroupController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("card group: the deck overview is not built yet"); }

  /// After a hero level-up: marks the deck cells and decks opened between the main window's old and new
  /// level (comes with the deck overview).
  void recordLevels() {}
};

}  // namespace tarvek
