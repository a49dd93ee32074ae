#pragma once
// The events window's texts, as the game shows them.

namespace tarvek {

struct NewsConfig {
  static constexpr const char* SIGN = "签到";
  static constexpr const char* DAY = "天";
  static constexpr const char* LEVEL_REACH = "等级达到";
  static constexpr const char* LEVEL_TAKE = "级即可领取";
  static constexpr const char* FIRST_CHARGE_EXTRA = "首充此金额,可额外获得";
  static constexpr const char* YUAN = "元";
  static constexpr const char* DAYS_LEFT_1 = "【剩余";
  static constexpr const char* DAYS_LEFT_2 = "天】";
  static constexpr const char* BOUGHT = "【已购买】";
  static constexpr const char* NOT_BOUGHT = "【未购买】";
  static constexpr const char* GIFT_CODE_DONE = "兑换成功！请到宝箱中领取";
  static constexpr const char* GIFT_CODE_EMPTY = "请输入礼品码";
  /// The order could not be placed.
  static constexpr const char* BUY_FAILED = "购买失败，请重新购买";
  /// The failure text handed to the platform's payment.
  static constexpr const char* PAY_FAILED = "充值失败";
  /// Blanks between the date and the time of the server clock.
  static constexpr const char* CLOCK_GAP = "       ";

  // The tabs, in the tab row's order.
  static constexpr int TAB_SIGN = 0;
  static constexpr int TAB_ACTIVES = 1;
  static constexpr int TAB_WELFARE = 2;
  static constexpr int TAB_CHARGE = 3;
};

}  // namespace tarvek
