#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The lucky wheel.
class LuckyTableData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::LuckyTableData")

  rt::Value configInfo;  // 3400: differCountTurnTableItems, maxAccumulateCount
  rt::Value getInfo;     // 3401: accumulateTurnCount, todayTurnCount

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
