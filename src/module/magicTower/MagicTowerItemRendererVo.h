#pragma once
// One tower row of the tower list.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class MagicTowerItemRendererVo : public rt::Native {
public:
  int32_t configId = 0;
  /// The tower's icon path.
  std::string asset;
  std::string describe;
  std::string name;
  /// 1-based layer whose guard is not beaten yet; the number of layers once all are; 0 without layers.
  int32_t currentLayer = 0;
  bool isAbleToFreeReset = false;
  bool isAbleReset = true;
  /// The tower is passed.
  bool hasDone = false;
  /// The tower is offered.
  bool enable = true;
  /// The hero's level reaches the tower's.
  bool enableJoin = true;
  int32_t enableLevel = 0;
  /// Resets used today, over all towers.
  int32_t resetCount = 0;
  int32_t stageIndex = 0;
  /// The next reset's price as text, and its amount.
  std::string resetCostText;
  int32_t resetCost = 0;
};

using MagicTowerItemRendererVoPtr = std::shared_ptr<MagicTowerItemRendererVo>;

}  // namespace tarvek
