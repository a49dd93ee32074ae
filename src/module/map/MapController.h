#pragma once
#include <functional>

#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The chapter map.
class MapController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("map: the chapter map is not built yet"); }
  /// The tutorial's progress: sends 701 {indexs: null} and, whatever its errno, calls back with the number of
  /// stages of chapter 1 whose first condition is passed.
  void getCurrentStage(std::function<void(int)> callback);
};

}  // namespace tarvek
