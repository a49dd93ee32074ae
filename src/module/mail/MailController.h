#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The mailbox.
class MailController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
