#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The settings hub.
class SettingController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("setting: the settings hub is not built yet"); }
};

}  // namespace tarvek
