#pragma once
#include <string>

#include "container/ModuleController.h"
#include "runtime/core/Handler.h"

namespace tarvek {

/// The battle playback.
class FightPlayerController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// "close", "prepare" or "init".
  const std::string& state() const { return state_; }
  bool actionInterrupted = false;

private:
  std::string state_ = "close";
  rt::Handler parkedStep;
};

}  // namespace tarvek
