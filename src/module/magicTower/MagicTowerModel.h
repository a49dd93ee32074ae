#pragma once
// The tower's model: the list of offered towers with their reset price, one tower's stair of chest and guard
// cells with its current step, and the cool-down and reset counts. Everything is read from the stores on
// each call; only the last stair's pass rewards and first-scroll index are kept.
#include <cstdint>
#include <vector>

#include "module/magicTower/MagicTowerItemRendererVo.h"
#include "module/magicTower/MagicTowerStageItemVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MagicTowerData;

class MagicTowerModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// Seconds of tower cool-down left by the server clock, 0 when none.
  int32_t getCd() const;
  /// Resets left today; negative when more were used than the VIP level now allows.
  int32_t getResetCount() const;
  bool getIsEnableClimbTower() const;
  bool getTowerHasPass(int32_t configId) const;
  /// The offered towers, the last state row first.
  std::vector<MagicTowerItemRendererVoPtr> getTowerList() const;
  /// The stair of one tower from the roof (index 0) down to its first chest; sets passRewards and the
  /// first-scroll index.
  std::vector<MagicTowerStageItemVoPtr> getTowerLayerList(int32_t configId);
  /// The cell above the current step (0 without one), from the last getTowerLayerList.
  int32_t getMinIndex() const { return minIndex_; }

  /// The pass rewards of the tower of the last getTowerLayerList.
  rt::Value passRewards;

private:
  MagicTowerData* store() const;
  /// The price of the next reset into the row.
  void priceReset(MagicTowerItemRendererVo& row, int32_t resetCount) const;

  int32_t minIndex_ = 0;
};

}  // namespace tarvek
