#pragma once
// The VIP module's texts: the gate's alerts when today's purchases are used up.

namespace tarvek {

struct VipConfig {
  static constexpr const char* ALERT1 =
      "今日财神可购买次数已用完\n提升<font color='#32fe9b'>Vip等级</font>可增加财神次数。";
  static constexpr const char* ALERT2 =
      "今日体力可购买次数已用完\n提升<font color='#32fe9b'>Vip等级</font>可增加体力购买次数。";
  static constexpr const char* ALERT3 =
      "今日切磋可购买次数已用完\n提升<font color='#32fe9b'>Vip等级</font>可增加切磋购买次数。";
  static constexpr const char* ALERT4 =
      "今日竞技可购买次数已用完\n提升<font color='#32fe9b'>Vip等级</font>可增加竞技购买次数。";
  static constexpr const char* ALERT5 =
      "今日魔塔可购买重置次数已用完\n提升<font color='#32fe9b'>Vip等级</font>可增加魔塔重置购买次数。";
};

}  // namespace tarvek
