#pragma once
// One thing a reward card shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class RewardsItemVo : public rt::Native {
public:
  /// One of the RewardsType strings.
  std::string type;
  std::string name;
  /// Copies in a merged run of equal cards or runes.
  int32_t num = 1;
  std::string asset;
  std::string describe;
  int32_t coinFrame = 0;
  int32_t smallCoinFrame = 0;
  int32_t heroUpHp = 0;
  int32_t heroUpCost = 0;
  int32_t heroLevel = 0;
  int32_t heroOldLevel = 0;
  std::string value;
  std::string unit;
  int32_t coin = 0;
  int32_t exp = 0;
  bool isPassRewards = false;
  int32_t starNum = 0;
  bool isCard = false;
  /// Card items only.
  CardItemVoPtr cardItemVo;
};

using RewardsItemVoPtr = std::shared_ptr<RewardsItemVo>;
using RewardsItemVoList = std::vector<RewardsItemVoPtr>;

}  // namespace tarvek
