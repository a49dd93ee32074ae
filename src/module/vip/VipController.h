#pragma once
// VIP levels: the page, the purchase gate and the two plain VIP alerts.
#include <string>

#include "container/ModuleController.h"
#include "module/vip/VipItemVo.h"
#include "module/vip/VipView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::vip {
class VipItemRendererUI;
}

class VipController : public ModuleController {
public:
  VipController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                ControllerContainer* controllers);

  /// Opens the VIP page: 3601, then 2011 whatever the errno, then the level rows, progress and digits.
  virtual void showWindow();
  /// True when count is below the cap the player's VIP level sets for the VipType kind; otherwise the VIP
  /// dialog shows (freeCount available out of maxFreeCount + cap, and the cost) and false comes back.
  /// Changes nothing. Without a VIP level the configuration knows, it passes: the server decides.
  bool checkVipLevelEnableBuy(const std::string& type, int count, int freeCount, int maxFreeCount, int cost,
                              const rt::Handler& showVipHandler = {});
  /// False, with the simple VIP alert "VIP等级不够", when needLevel is above the player's level.
  bool checkVipLevelEnough(int needLevel);
  /// The simple VIP alert of a rune cell that VIP vipLevel unlocks.
  void showVipRuneOpenAlert(int vipLevel);

  VipView& view() { return view_; }

private:
  void fillPage();
  void renderRow(module::vip::VipItemRendererUI* row, VipItemVo* vo);
  void rowTapped(ulvar::ListClickEvent* click);
  void chargeTapped();
  void backTapped();

  VipView view_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
