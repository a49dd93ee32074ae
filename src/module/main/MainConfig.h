#pragma once
// The texts of the main window: the three pieces of the stamina purchase message.

namespace tarvek {

struct MainConfig {
  static constexpr const char* kBuy = "购买";
  static constexpr const char* kMuscleCost = "点行动力需要花费\n[";
  static constexpr const char* kCostEnd = "]";
};

}  // namespace tarvek
