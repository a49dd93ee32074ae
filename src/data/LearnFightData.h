#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Sparring: rules, the player's state, offered opponents and the points exchange.
class LearnFightData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::LearnFightData")

  rt::Value configData;          // 2700
  rt::Value getInfoData;         // 2701
  IntSet exchangeActivedDic;     // activedIntegralExchangeSet
  IntSet exchangeHasGetDic;      // obtainedIntegralExchangeSet
  TextSet defeatedRoleSetDic;    // defeatedRoleSet: names
  rt::Value getListData;         // 2702 and 2712
  rt::Value exchangeConfigData;  // 2710

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
