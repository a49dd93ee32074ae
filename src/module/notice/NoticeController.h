#pragma once
#include "container/ModuleController.h"
#include "ulvar/core/components/Component.h"

namespace tarvek {

/// The scrolling notice bar.
class NoticeController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// The main window hands over its bar when it first opens; the bar scrolls from then on.
  void init(ulvar::Component* bar) { bar_ = bar; }
  ulvar::Component* bar() const { return bar_; }

private:
  ulvar::Component* bar_ = nullptr;
};

}  // namespace tarvek
