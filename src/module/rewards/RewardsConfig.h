#pragma once
// Texts of the reward items and pop-ups.

namespace tarvek {

struct RewardsConfig {
  static constexpr const char* CHIP = "玉符碎片";
  static constexpr const char* MONEY_GOD = "财神送福,意外获得";
};

}  // namespace tarvek
