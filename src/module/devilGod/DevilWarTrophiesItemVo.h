#pragma once
// One row of the trophies page: a rank reward, the last hit or an exploit tier.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class DevilWarTrophiesItemVo : public rt::Native {
public:
  /// 0 for the last-hit and exploit rows.
  int32_t rank = 0;
  /// The currency term of the reward (1 gold, 4 magic tickets); -1 for none.
  int32_t rewardType = -1;
  std::string reward;
  CardItemVoPtr cardVo;
  std::string describe;
};

using DevilWarTrophiesItemVoPtr = std::shared_ptr<DevilWarTrophiesItemVo>;

}  // namespace tarvek
