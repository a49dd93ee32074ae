#pragma once
// The shop's texts, as the server's players know them.
namespace tarvek {

struct StoreConfig {
  /// The showType of a temporary pack.
  static constexpr const char* TEMPORARY = "临时";

  // Limit texts by reset period (1 day, 2 week, 3 month): name + head + limit + tail.
  static constexpr const char* LIMIT_DAY = "每天只能购买";
  static constexpr const char* LIMIT_DAY_END = "次,请明天再来";
  static constexpr const char* LIMIT_WEEK = "每周只能购买";
  static constexpr const char* LIMIT_WEEK_END = "次,请下周再来";
  static constexpr const char* LIMIT_MONTH = "每月只能购买";
  static constexpr const char* LIMIT_MONTH_END = "次,请下月再来";

  // Counter texts appended to the description, by the counter's period.
  static constexpr const char* COUNT_DAY = "(今天已购买";
  static constexpr const char* COUNT_WEEK = "(本周已购买";
  static constexpr const char* COUNT_MONTH = "(本月已购买";
  static constexpr const char* COUNT_END = "次)";

  /// Packs bought at once by the ten-purchase button.
  static constexpr int TEN = 10;
  /// Bought entries from which the bought-cards window shows its scroll arrows.
  static constexpr int ARROWS_FROM = 6;
  /// The border frame where the revealed card starts to fade in, and the frames the fade takes.
  static constexpr int FADE_FIRST_FRAME = 5;
  static constexpr int FADE_FRAMES = 6;
};

}  // namespace tarvek
