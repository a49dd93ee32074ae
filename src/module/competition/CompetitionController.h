#pragma once
#include <string>

#include "container/ModuleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The competition hub.
class CompetitionController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the screen of the kind ("TYPE_RANK_FIGHT", "TYPE_LEARN_FIGHT", "TYPE_ARMY_BATTLE").
  virtual void showWindow(const std::string& type) {
    rt::trace("competition: the competition screens are not built yet: " + type);
  }
};

}  // namespace tarvek
