#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The arena, and the currency exchange rows of the arena and beauty screens.
class RankFightData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::RankFightData")

  rt::Value configInfo;                  // 1800
  rt::Value getInfo;                     // 1801
  rt::Value challenge;                   // 1802: fightRecordMap, fightResultMap
  rt::Value rankList;                    // 1804: role names
  rt::Value challengeList;               // 1805: role names
  TextTable arenaGetRoleBattleArrayDic;  // 1809: deck records by name
  rt::Value exchangeConfigInfo;          // 501

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
