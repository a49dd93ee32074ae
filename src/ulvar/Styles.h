#pragma once
// The kit's default look; nothing changes these at run time (components copy lists before changing them).
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace ulvar {

class Styles {
public:
  static inline const std::string fontName = "Arial";
  static constexpr int fontSize = 12;
  static constexpr uint32_t labelColor = 0x000000;
  /// Glow of a stroked label: colour, alpha, blur x, blur y, strength, quality.
  static inline const std::vector<rt::Value> labelStroke = {0x170702, 0.8, 2, 2, 10, 1};
  /// Label colour of a button per state index 0 to 4.
  static inline const std::vector<rt::Value> buttonLabelColors = {0x32556B, 0x32556B, 0x32556B, 0xC0C0C0, 0x32556B};
  /// Left, top, right, bottom.
  static inline const std::vector<rt::Value> buttonLabelMargin = {0, 0, 0, 0};
  /// Nine-slice margins of skins: left, top, right, bottom.
  static inline const std::vector<rt::Value> defaultSizeGrid = {4, 4, 4, 4};
  static constexpr int scrollBarMinNum = 15;
  static constexpr int scrollBarDelayTime = 500;
  static constexpr uint32_t tipTextColor = 0x000000;
  static constexpr uint32_t tipBorderColor = 0xC0C0C0;
  static constexpr uint32_t tipBgColor = 0xFFFFFF;
};

}  // namespace ulvar
