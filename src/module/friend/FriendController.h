#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// Friends.
class FriendController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
