#pragma once
#include "container/ModuleController.h"
#include "runtime/core/Value.h"

namespace tarvek {

/// The card and rune detail window.
class CardInfoController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the detail window of a card or rune view object; the window comes with its own module.
  void showWindow(const rt::Value& vo) {}
};

}  // namespace tarvek
