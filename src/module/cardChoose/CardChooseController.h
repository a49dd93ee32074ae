#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The card and rune picker.
class CardChooseController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
