#pragma once
// The devil-god invasion.
#include "container/ModuleController.h"
#include "runtime/core/Trace.h"
#include "runtime/core/Value.h"

namespace tarvek {

class DevilGodController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens its screen (a page or a pop-up).
  virtual void showWindow() { rt::trace("devil god: the invasion page is not built yet"); }

  /// Observer of the hit-point push: the message is ignored; the list is fetched again.
  void updateHandler(const rt::Value& message, const rt::Value& param);

private:
  void listHandler(const rt::Value& reply, const rt::Value& param);
};

}  // namespace tarvek
