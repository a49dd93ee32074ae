#pragma once
// One row of the devil-god rank.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class DevilRankItemVo : public rt::Native {
public:
  /// The role's head picture; not drawn, but only a row with one shows its cards.
  std::string asset;
  int32_t rank = 0;
  std::string name;
  int32_t achievement = 0;
  int32_t level = 0;
  CardItemVoArray priorityCards;
};

using DevilRankItemVoPtr = std::shared_ptr<DevilRankItemVo>;

}  // namespace tarvek
