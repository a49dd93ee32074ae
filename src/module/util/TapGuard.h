#pragma once
// One request per tap target: taken at the tap, given back on the reply. A wait the busy overlay gave up on
// (its limit) gives the target back too: that reply's chain is dropped, so only a new tap can answer.
#include "module/loader/LoaderController.h"
#include "runtime/core/Lifetime.h"

namespace tarvek {

class TapGuard {
public:
  bool busy() const { return taken_ && !overlay_.expired(); }
  void take(const LoaderController& loader) {
    taken_ = true;
    overlay_ = loader.life();
  }
  void release() { taken_ = false; }

private:
  bool taken_ = false;
  rt::LifetimeRef overlay_;
};

}  // namespace tarvek
