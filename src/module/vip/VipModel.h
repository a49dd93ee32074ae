#pragma once
// What the VIP page reads: the player's level, the current-level object and one row per level.
#include <vector>

#include "module/vip/VipItemVo.h"

namespace tarvek {

class VipModel {
public:
  static int32_t getVipLevel();
  static VipItemVoPtr getVipCurrentLevelVo();
  /// Levels 1 to the last of the configuration, each with its cumulative charge and threshold line, then one
  /// empty filler object.
  static std::vector<VipItemVoPtr> getVipList();
};

}  // namespace tarvek
