#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// VIP levels, the player's VIP state and the total charged.
class VipData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::VipData")

  rt::Value configInfo;                     // 3600: rows by VIP level, from 0
  IntTable configDic;                       // the row of each VIP level
  rt::Value getInfo = rt::Value::object();  // 3601; its level is pushed by -2600 too
  rt::Value rechargeInfo;                   // 2011: rechargeCount

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
