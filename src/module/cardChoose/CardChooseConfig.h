#pragma once
// The picker's texts and constants.

namespace tarvek {

struct CardChooseConfig {
  static constexpr const char* CHOOSE = "已选择";
  static constexpr const char* UNIT = "张";
  /// Select-all takes only items within these bounds.
  static constexpr int kMaxCost = 11;
  static constexpr int kMaxStars = 3;
  static constexpr int kLevelBelow = 5;
};

}  // namespace tarvek
