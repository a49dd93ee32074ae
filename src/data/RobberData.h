#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Robbers and arrest warrants.
class RobberData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::RobberData")

  rt::Value globelConfigInfo;  // 2301
  rt::Value getInfo;           // 2302: markCdTime, robberCD
  rt::Value getList;           // 2303: robbers found
  rt::Value fightInfo;         // 2304: fightRecordMap, fightResultMap

  rt::Value getConfigInfo(int32_t configId) const { return store::find(kinds_, configId); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable kinds_;
};

}  // namespace tarvek
