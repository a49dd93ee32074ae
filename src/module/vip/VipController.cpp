#include "module/vip/VipController.h"

#include "container/ControllerContainer.h"
#include "module/alert/AlertController.h"
#include "module/vip/VipConfig.h"
#include "module/vip/VipType.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

struct Gate {
  const char* type;
  const char* text;
  int titleFrame;
  int32_t VipItemVo::*cap;
};

constexpr Gate kGates[] = {
    {VipType::TYPE_LUCKY_TABLE, VipConfig::ALERT1, 0, &VipItemVo::maxTurnTableCount},
    {VipType::TYPE_MAGIC_TOWER, VipConfig::ALERT5, 1, &VipItemVo::maxResetTowerCount},
    {VipType::TYPE_LEARN_FIGHT, VipConfig::ALERT3, 2, &VipItemVo::maxBuyLearnCount},
    {VipType::TYPE_MUSSLE, VipConfig::ALERT2, 3, &VipItemVo::maxBuyPhysicalStrengthCount},
    {VipType::TYPE_RANK_FIGHT, VipConfig::ALERT4, 4, &VipItemVo::maxBuyArenaCount},
};

}  // namespace

void VipController::showWindow() { rt::trace("vip: the VIP page is not built yet"); }

bool VipController::checkVipLevelEnableBuy(const std::string& type, int count, int freeCount, int maxFreeCount,
                                           int cost, const rt::Handler& showVipHandler) {
  VipItemVoPtr vip = ModelManager::getVipCurrentLevelVo();
  const char* text = "";
  int titleFrame = 0;
  int cap = 0;
  for (const Gate& g : kGates) {
    if (type != g.type) continue;
    text = g.text;
    titleFrame = g.titleFrame;
    // A level the configuration does not know caps everything at 0: nothing is sold on a guess.
    cap = vip ? (*vip).*g.cap : 0;
  }
  if (count < cap) return true;
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr)
    alert->showVipAlert(text, titleFrame, freeCount, maxFreeCount + cap, cost, showVipHandler);
  return false;
}

}  // namespace tarvek
