#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The card-pack shop.
class StoreController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
