#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The deck overview.
class CardGroupController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// After a hero level-up: marks the deck cells and decks opened between the main window's old and new
  /// level (comes with the deck overview).
  void recordLevels() {}
};

}  // namespace tarvek
