#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The events window.
class NewsController : public ModuleController {
public:
  using ModuleController::ModuleController;

  // The tabs the home page opens; the window itself is not built yet.
  virtual void showChargeWindow();
  virtual void showSignWindow();
  virtual void showWelfareWindow();
  virtual void showActivityWindow();
  /// Some hero-level reward row needs exactly the hero's level.
  bool getHasNewWelfares() const;
};

}  // namespace tarvek
