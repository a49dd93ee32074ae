#pragma once
#include "container/ModuleController.h"
#include "module/publicComponents/CardItemRendererVo.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// Strengthening of cards and runes.
class StrengthController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// The card strengthen page, on the owned card of the item's instance id when one is given.
  virtual void showWindow(const CardItemVoPtr& vo = nullptr) {
    rt::trace(vo ? "strength: card strengthening is not built yet" : "strength: strengthening is not built yet");
  }
  /// The rune strengthen page on the owned rune of the item's instance id.
  virtual void showRuneWindow(const CardItemVoPtr&) { rt::trace("strength: rune strengthening is not built yet"); }
};

}  // namespace tarvek
