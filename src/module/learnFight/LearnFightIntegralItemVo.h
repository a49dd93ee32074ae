#pragma once
// One item of the points exchange: a card or a card pack.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class LearnFightIntegralItemVo : public rt::Native {
public:
  /// The price: the amount and the currency's name.
  std::string costDescribe;
  std::string name;
  std::string icon;
  CardItemVoPtr cardVo;
  bool isLocked = true;
  bool hasGetRewards = false;
  /// A pack's position among the packs: 0, 1, 2 for three, four and five stars.
  int32_t backFrame = 0;
  int32_t configId = 0;
  /// A pack's price amount.
  int32_t integral = 0;
  /// A pack the points reach, as last drawn.
  bool enable = false;
};

using LearnFightIntegralItemVoPtr = std::shared_ptr<LearnFightIntegralItemVo>;
using LearnFightIntegralList = std::vector<LearnFightIntegralItemVoPtr>;

}  // namespace tarvek
