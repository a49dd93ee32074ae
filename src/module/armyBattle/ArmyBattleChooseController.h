#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The territory map and bidding.
class ArmyBattleChooseController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("army battle: the territory war is not built yet"); }
};

}  // namespace tarvek
