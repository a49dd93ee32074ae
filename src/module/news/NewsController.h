#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The events window.
class NewsController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the events window on its charge tab; the window itself is not built yet.
  virtual void showChargeWindow();
};

}  // namespace tarvek
