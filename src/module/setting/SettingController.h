#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The settings hub.
class SettingController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
