#pragma once
// The boss page's values: hit points, the boss, the two counters and the price of the cool-down.
#include <cstdint>
#include <string>

#include "module/publicComponents/CardItemVo.h"

namespace tarvek {

class DevilGodVo {
public:
  int32_t fightValue = 0;
  int32_t maxFightValue = 0;
  std::string name;
  std::string url;
  /// Seconds until the invasion ends, at the fill.
  int32_t endTime = 0;
  CardItemVoPtr card1;
  CardItemVoPtr card2;
  int32_t achievement = 0;
  /// Seconds of fight cool-down left, at the fill.
  int32_t cdLeftTime = 0;
  int32_t costValue = 0;
  int32_t costTime = 0;
};

}  // namespace tarvek
