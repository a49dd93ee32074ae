#pragma once
#include <string>

#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The beauties.
class BeautyController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("beauty: the beauty page is not built yet"); }
  /// Opens the beauty page to choose the beauty of deck group index.
  virtual void showConfigWindow(int index) {
    rt::trace("beauty: the beauty page for group " + std::to_string(index) + " is not built yet");
  }
};

}  // namespace tarvek
