#pragma once
// The main window with its header values and page stack.
#include "container/ModuleController.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MainController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the main window; guideCallback runs once the home page is up (the window comes with its module).
  void showWindow(const rt::Handler& guideCallback = {});
  bool windowShown() const { return windowShown_; }
  /// Pointer input of the whole window container, for itself and its children.
  void setMouseEnable(bool on);
  /// Observer of the value push: the header shows the values the stores already took, then the hero
  /// store folds the pushed record into its own values.
  void updateHandler(const rt::Value& message, const rt::Value& param);

private:
  bool windowShown_ = false;
  rt::Handler guideCallback_;
};

}  // namespace tarvek
