#pragma once
// One hero-level reward not taken yet.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class NewsWelfareItemVo : public rt::Native {
public:
  int32_t configId = 0;
  /// The card or rune of the reward; null for a currency alone.
  CardItemVoPtr cardVo;
  std::string name;
  /// The currency term; 0 when the reward is no currency.
  int32_t rewardType = 0;
  int32_t needLevel = 0;
  std::string describe;
  bool isAbleGet = false;
};

using NewsWelfareItemVoPtr = std::shared_ptr<NewsWelfareItemVo>;

}  // namespace tarvek
