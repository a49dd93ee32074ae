#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The devil-god invasion.
class DevilData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::DevilData")

  rt::Value globalConfigData;  // 2401
  rt::Value getInfoData;       // 2402: the player's state
  rt::Value devilListData;     // 2403: the devil god now present
  rt::Value rankListData;      // 2404
  rt::Value exploitData;       // 2405
  rt::Value fightData;         // 2406: fightRecordMap, fightResultMap

  rt::Value getConfigInfo(int32_t configId) const { return store::find(devils_, configId); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable devils_;
};

}  // namespace tarvek
