#pragma once
// One cell of a tower's stair: a chest, a guard, or the roof (all defaults).
#include <cstdint>
#include <memory>

#include "runtime/core/Value.h"

namespace tarvek {

class MagicTowerStageItemVo : public rt::Native {
public:
  static constexpr int32_t LOCKED = 0;
  static constexpr int32_t CURRENT = 1;
  static constexpr int32_t DONE = 2;

  /// Stamina of one fight in the cell's layer.
  int32_t costMusle = 0;
  /// The cell's layer, bottom layer 0.
  int32_t pageIndex = 0;
  bool enable = false;
  int32_t state = LOCKED;
  bool isBoss = false;
  int32_t towerId = 0;
  int32_t layerId = 0;
  /// A chest's fixed experience and gold.
  int32_t exp = 0;
  int32_t coin = 0;
  int32_t leftTime = 0;
  /// The stair image 0–11 behind the cell; it decides the side the step stands on.
  int32_t frame = 0;
};

using MagicTowerStageItemVoPtr = std::shared_ptr<MagicTowerStageItemVo>;

}  // namespace tarvek
