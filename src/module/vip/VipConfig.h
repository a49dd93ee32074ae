#pragma once
// The VIP module's texts: the page's lines and the gate's alerts when today's purchases are used up.

namespace tarvek {

struct VipConfig {
  static constexpr const char* DES_1 = "累计充值";
  static constexpr const char* DES_2 = "即可享受该等级特权";
  static constexpr const char* DES_3 = "再充值";
  static constexpr const char* DES_4 = "即可成为VIP";
  static constexpr const char* DES_5 = "已经是最高级,不能升了";
  static constexpr const char* ALERT_1 = "VIP等级不够";
  static constexpr const char* VIP_MAX = "VIP等级已达上限";
  static constexpr const char* VIP_RUNE_LEVEL_1 = "VIP";
  static constexpr const char* VIP_RUNE_LEVEL_2 = "即可立即解锁该锦囊位";
  /// The colour of the crystal figures in the page's lines.
  static constexpr const char* FIGURE_COLOR = "#01ffe0";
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
