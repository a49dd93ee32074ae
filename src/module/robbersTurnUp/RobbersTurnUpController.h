#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The robbers.
class RobbersTurnUpController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the robber screen; it fetches the robber itself.
  virtual void showWindow() { rt::trace("robbers: the robber screen is not built yet"); }
};

}  // namespace tarvek
