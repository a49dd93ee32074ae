#pragma once
// One VIP level as shown, with its purchase caps.
#include <cstdint>
#include <string>

#include "module/publicComponents/CardItemVo.h"

namespace tarvek {

class VipItemVo : public rt::Native {
public:
  /// Crystals charged so far (current-level object only).
  int32_t charged = 0;
  int32_t nextLevelNeedCharged = 0;
  int32_t maxCharged = 0;
  /// Current-level object only: the level's stamina cap bonus.
  int32_t maxMusselTopLimit = 0;
  std::string describe;
  CardItemVoPtr cardVo;
  CardItemVoPtr runeVo;
  int32_t titleFrame = 0;
  int32_t level = 0;
  std::string titleDes;
  int32_t maxBuyArenaCount = 0;
  int32_t maxBuyLearnCount = 0;
  int32_t maxBuyPhysicalStrengthCount = 0;
  int32_t maxTurnTableCount = 0;
  int32_t maxResetTowerCount = 0;
  int32_t addPhysicalStrengthLimitCount = 0;
  /// True for the empty filler object that ends the VIP page's list.
  bool isLast = true;
};

using VipItemVoPtr = std::shared_ptr<VipItemVo>;

}  // namespace tarvek
