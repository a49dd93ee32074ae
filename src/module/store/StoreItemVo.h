#pragma once
// One pack row of the shop.
#include <cstdint>
#include <memory>
#include <vector>

#include "module/publicComponents/StoreItemRendererVo.h"

namespace tarvek {

class StoreItemVo : public StoreItemRendererVo {
public:
  int32_t configId = 0;
  /// maxSellCount of the catalogue row.
  int32_t maxBuyCount = 0;
  /// The counter shown (temporary or ordinary).
  int32_t buyCount = 0;
  /// The ordinary counter.
  int32_t realBuyCount = 0;
  /// Server time of the next free purchase while it counts down (leftTime > 0), else 0: the countdown
  /// reads what is left from it, so a gap in the ticks never stretches the wait.
  double freeAt = 0;
};

using StoreItemVoPtr = std::shared_ptr<StoreItemVo>;
using StoreItemVoList = std::vector<StoreItemVoPtr>;

}  // namespace tarvek
