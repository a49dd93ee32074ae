#pragma once
// Sparring's texts and constants.
namespace tarvek {

struct LearnFightConfig {
  static constexpr const char* BUY_TIP = "增加1次切磋挑战次数需要花费\n[";
  static constexpr const char* BUY_TIP_UNIT = "]";
  static constexpr const char* REFRESH_TIP = "刷新时间未到";
  static constexpr const char* GET = "获得了";
  static constexpr const char* GET_UNIT = "积分";
  static constexpr const char* EXCHANGE_TIP = "兑换成功";
  static constexpr const char* LEFT_TIME_NOT_ENOUGH = "剩余次数不足";
  static constexpr const char* EXCHANGE_TIP_3 = "兑换下方所有3星卡后可解锁\n三星随机卡包";
  static constexpr const char* EXCHANGE_TIP_4 = "兑换下方所有4星卡后可解锁\n四星随机卡包";
  static constexpr const char* EXCHANGE_TIP_5 = "兑换下方所有5星卡后可解锁\n五星随机卡包";
  static constexpr const char* NO_RANK = "无";
  static constexpr const char* LEVEL = "Lv";

  /// The highlight of the exchange tab once the points first reach FIRST_POINTS.
  static constexpr const char* BTN_FIRST_100 = "BTN_FIRST_100";
  static constexpr int FIRST_POINTS = 100;
  static constexpr int POINTS_TERM = 8;
  static constexpr int OPPONENT_TAB = 0;
  static constexpr int EXCHANGE_TAB = 1;
  /// Cards in view on the exchange tab, and the balls of a pack.
  static constexpr int CARDS_IN_VIEW = 4;
  static constexpr int BALLS = 7;
  /// Where the animations sit over the item they cover.
  static constexpr double EXCHANGE_X = 92, EXCHANGE_Y = 133;
  static constexpr double UNLOCK_X = 64, UNLOCK_Y = 84;
  static constexpr double UNLOCK_UP_X = 94, UNLOCK_UP_Y = 139;
  /// A press that moves further than this before its release is a drag, not a tap.
  static constexpr double DRAG_PX = 10;
  /// Input comes back at the latest this long after a card's unlock began.
  static constexpr double UNLOCK_SAFETY_MS = 5000;
};

}  // namespace tarvek
