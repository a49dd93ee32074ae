#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The tower: towers, layers and the player's climb.
class MagicTowerData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::MagicTowerData")

  rt::Value getInfo;       // 1502: tower state rows
  rt::Value global;        // 1507: maxCd, resetConsumes
  rt::Value getTrainInfo;  // 1508: allowClimbTower, markCdTime, resetCount

  rt::Value getConfigInfo(int32_t configId) const { return store::find(towers_, configId); }
  rt::Value getLayerConfigInfo(int32_t configId) const { return store::find(layers_, configId); }
  rt::Value getGetInfo(int32_t configId) const { return store::find(states_, configId); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable towers_, layers_, states_;
};

}  // namespace tarvek
