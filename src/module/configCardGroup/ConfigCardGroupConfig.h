#pragma once
// The deck editor's texts and constants.

namespace tarvek {

struct ConfigCardGroupConfig {
  static constexpr const char* RUNE_REPEAT = "一个卡组内同一个锦囊只能放置一个";
  static constexpr const char* RUNE_COST = "卸下后cost不足，请先调整武将。";
  static constexpr const char* COST = "COST";
  /// The client error codes of a refused save.
  static constexpr int COST_TOO_HIGH = -1000003;
  static constexpr int NO_CARD = -1000004;
  static constexpr int CARD_STATE = 1;
  static constexpr int RUNE_STATE = 2;
  /// Where the view-details image rests, and its slide.
  static constexpr double kCheckInfoX = 169;
  static constexpr double kCheckInfoSeconds = 0.1;
};

}  // namespace tarvek
