#pragma once
// Rune types and chip names.

namespace tarvek {

/// Rune type bits (a rune's cardType), their names and the chip names of the temple exchange.
class RuneConstant {
public:
  static constexpr int RUNE_HUO = 1;
  static constexpr int RUNE_LIN = 2;
  static constexpr int RUNE_FENG = 4;
  static constexpr int RUNE_SHAN = 8;
  /// Chips and grey runes are never listed among owned runes.
  static constexpr int RUNE_SUIPIAN = 16;
  static constexpr int RUNE_HUISE = 32;

  static constexpr const char* RUNE_HUO_TYPE = "火";
  static constexpr const char* RUNE_LIN_TYPE = "林";
  static constexpr const char* RUNE_FENG_TYPE = "风";
  static constexpr const char* RUNE_SHAN_TYPE = "山";
  static constexpr const char* RUNE_TOTAL_TYPE = "全属性";

  static constexpr const char* BLUE_SUIPIAN = "蓝色碎片";
  static constexpr const char* PURPLE_SUIPIAN = "紫色碎片";
  static constexpr const char* YELLOW_SUIPIAN = "橙色碎片";
};

}  // namespace tarvek
