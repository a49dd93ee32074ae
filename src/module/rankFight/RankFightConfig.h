#pragma once
// The arena's texts and constants.
namespace tarvek {

struct RankFightConfig {
  static constexpr const char* BUY_TIP = "增加";
  static constexpr const char* BUY_TIP_1 = "次竞技挑战次数需要花费\n[";
  static constexpr const char* BUY_TIP_UNIT = "]";
  static constexpr const char* CLEAR_CD_TIP = "冷却时间清零需要花费\n[晶钻";
  static constexpr const char* CLEAR_CD_TIP_UNIT = "枚]";
  static constexpr const char* GET = "获得了";
  static constexpr const char* GET_UNIT = "战功";
  static constexpr const char* NO_RANK = "无";
  static constexpr const char* LEVEL = "Lv";
  /// The client code whose alert reads "兑换成功!".
  static constexpr int EXCHANGE_DONE = -1000006;

  /// The currency terms: battle merit and cultivation pills.
  static constexpr int MERIT_TERM = 7;
  static constexpr int PILL_TERM = 5;
  /// The exchange offers of the arena among the currency exchange rows.
  static constexpr int ARENA_EXCHANGE_TYPE = 1;
  /// The top of the ranking asked for.
  static constexpr int TOP_COUNT = 10;
  /// Rows in view in both lists.
  static constexpr int ROWS_IN_VIEW = 4;
  /// Ranks whose digits are drawn as a picture, and whose row plate is the medal one.
  static constexpr int PICTURE_RANKS = 10;
  static constexpr int MEDAL_RANKS = 3;
  /// Row plates: the divider, a medal rank, the player's own row, any other rank.
  static constexpr int BACK_DIVIDER = 0;
  static constexpr int BACK_MEDAL = 1;
  static constexpr int BACK_SELF = 2;
  static constexpr int BACK_OTHER = 3;
  static constexpr int RANK_TAB = 0;
  static constexpr int EXCHANGE_TAB = 1;
};

}  // namespace tarvek
