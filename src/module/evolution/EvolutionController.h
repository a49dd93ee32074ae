#pragma once
#include "container/ModuleController.h"
#include "module/publicComponents/CardItemRendererVo.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// Cultivation, evolution and refresh.
class EvolutionController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// The cultivate, evolve and refresh pages on the owned card of the item's instance id.
  virtual void showCultivateWindow(const CardItemVoPtr&) { rt::trace("evolution: cultivation is not built yet"); }
  virtual void showEvolutionWindow(const CardItemVoPtr&) { rt::trace("evolution: evolution is not built yet"); }
  virtual void showRefreshWindow(const CardItemVoPtr&) { rt::trace("evolution: refresh is not built yet"); }
};

}  // namespace tarvek
