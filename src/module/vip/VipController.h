#pragma once
// VIP levels: the page and the purchase gate.
#include <string>

#include "container/ModuleController.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class VipController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the VIP page; the page itself is not built yet.
  virtual void showWindow();
  /// True when count is below the cap the player's VIP level sets for the VipType kind; otherwise the VIP
  /// dialog shows (freeCount available out of maxFreeCount + cap, and the cost) and false comes back.
  /// Changes nothing. Without a known VIP level in the configuration every cap reads 0.
  bool checkVipLevelEnableBuy(const std::string& type, int count, int freeCount, int maxFreeCount, int cost,
                              const rt::Handler& showVipHandler = {});
};

}  // namespace tarvek
