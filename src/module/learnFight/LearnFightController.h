#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// Sparring.
class LearnFightController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("learn fight: sparring is not built yet"); }
  /// Exchanges the points-exchange item last tapped on the exchange screen.
  virtual void exchangeConfirmHandler() { rt::trace("learn fight: the points exchange is not built yet"); }
};

}  // namespace tarvek
