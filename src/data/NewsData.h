#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The events window: charge tiers, sign-in, invitations and month cards.
class NewsData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::NewsData")

  rt::Value chargeConfigInfo;        // 2000
  IntSet rechargeGetInfoDic;         // 2011: tiers already bought
  rt::Value configInfo;              // 2100: rewardsList
  rt::Value getInfo;                 // 2101: days, todaySignFlag
  rt::Value friendInviteConfigInfo;  // 3900
  rt::Value friendInviteGetInfo;     // 3901
  rt::Value monthCardConfigInfo;     // 4000
  IntTable monthCardGetInfoDic;      // 4001 by configId

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
