#pragma once
// One sign-in day of the month: its reward as the tab row and the calendar cell show it.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class NewsSignRewardsItemVo : public rt::Native {
public:
  /// The card or rune of the day; null for a currency reward.
  CardItemVoPtr cardVo;
  /// The currency term; 0 when the reward is no currency.
  int32_t rewardType = 0;
  int32_t value = 0;
  int32_t day = 0;
  std::string rewardName;
  bool isShowSigned = false;
};

using NewsSignRewardsItemVoPtr = std::shared_ptr<NewsSignRewardsItemVo>;

}  // namespace tarvek
