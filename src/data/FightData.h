#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The last battle result, strategy replays and fight tips.
class FightData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::FightData")

  /// The last battle's result, shared by every battle kind; the battle control and the reward pop-ups write it.
  rt::Value rewardsData;
  rt::Value strategyRecordsData;  // 720
  rt::Value strategyPlay;         // 721: a recorded battle
  IntTable tipDic;                // 3800 by configId
  IntTable tipGroupDic;           // 3801 by configId
  rt::Value tipRuleConfigInfo;    // 3802

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
