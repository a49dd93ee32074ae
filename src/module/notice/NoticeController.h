#pragma once
#include "container/ModuleController.h"

namespace tarvek {

/// The scrolling notice bar.
class NoticeController : public ModuleController {
public:
  using ModuleController::ModuleController;
};

}  // namespace tarvek
