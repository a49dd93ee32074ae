#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The arena.
class RankFightController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("rank fight: the arena is not built yet"); }
  /// The arena page on its exchange tab.
  virtual void showExchangeWindow() { rt::trace("rank fight: the arena exchange is not built yet"); }
};

}  // namespace tarvek
