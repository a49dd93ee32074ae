#pragma once
// One request per tap target: taken at the tap, given back on the reply. A wait the busy overlay gave up on
// (its limit) gives the target back too: that reply's chain is dropped, so only a new tap can answer.
#include "module/loader/LoaderController.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace tarvek {

class TapGuard {
public:
  bool busy() const {
    return taken_ && !overlay_.expired() && (until_ < 0 || rt::Loop::current().now() < until_);
  }
  void take(const LoaderController& loader) {
    taken_ = true;
    overlay_ = loader.life();
    until_ = -1;
  }
  /// For a request sent without the overlay: the target comes back after as long as the overlay would hold it.
  void takeUnshaded() {
    taken_ = true;
    overlay_ = {};
    until_ = rt::Loop::current().now() + LoaderController::kOverlayLimitMs;
  }
  void release() { taken_ = false; }

private:
  bool taken_ = false;
  rt::LifetimeRef overlay_;
  double until_ = -1;
};

}  // namespace tarvek
