#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The corps territory war: territories, their states, opening times and bids.
class ArmyBattleData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::ArmyBattleData")

  rt::Value territoryGlobalConfigInfo;  // 3010
  rt::Value territoryConfigInfo;        // 3000
  IntTable territoryConfigInfoDic;      // by configId
  rt::Value territoryGetInfo;           // 3001
  IntTable territoryGetInfoDic;         // territorySet rows by configId
  /// Territory id → minute of the day its battlefield opens; kept when a reply has no allocations.
  IntTable territoryOpenTimeDic;
  /// Corps id → the name (lang) of the territory it bid for last.
  IntTable appliedGroupDic;

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  void deriveTerritories();
};

}  // namespace tarvek
