#pragma once
// The temple's texts and constants.
#include <cstdint>

namespace tarvek {

struct TempleConfig {
  static constexpr const char* ACHIEVED_TITLE = "恭喜你,获得:";
  static constexpr const char* SOLD_TITLE = "你出售了以下物品:";
  static constexpr const char* GOLD_TITLE = "共获得金币:";
  static constexpr const char* LEVEL_OPEN = "级开放";
  static constexpr const char* BLUE_CHIP = "蓝色碎片";
  static constexpr const char* PURPLE_CHIP = "紫色碎片";
  static constexpr const char* ORANGE_CHIP = "橙色碎片";
  /// The count colour of a pick-up group: the rune name colour of 0 stars.
  static constexpr uint32_t NUM_COLOR = 0xC7A985;
  static constexpr int MAX_REWARDS = 10;
  static constexpr int MUSE_ITEMS = 4;
  static constexpr int SHOP_BOXES = 3;
};

}  // namespace tarvek
