#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The arrest warrants.
class OrderForArrestController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
