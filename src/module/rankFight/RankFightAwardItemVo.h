#pragma once
// One offer of the arena's exchange tab: battle merit for cultivation pills.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class RankFightAwardItemVo : public rt::Native {
public:
  int32_t configId = 0;
  std::string name;
  /// The merit price.
  int32_t achievement = 0;
  /// The pills given.
  int32_t itemNum = 0;
  std::string url;
};

using RankFightAwardItemVoPtr = std::shared_ptr<RankFightAwardItemVo>;

}  // namespace tarvek
