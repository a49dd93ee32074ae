#pragma once
// The deck overview's texts and the highlight keys of its tabs.

namespace tarvek {

struct CardGroupConfig {
  static constexpr const char* GROUP_NAME = "卡组";
  static constexpr const char* CARD_CELL_OPENED = "新的武将位开放了，可上阵更多武将。";
  static constexpr const char* GROUP_OPENED = "新的卡组开放了，可配置更多武将组合。";
  static constexpr const char* RUNE_CELL_OPENED = "新的锦囊位开放了，可上阵更多锦囊。";
  static constexpr const char* HELP = "每场战斗优势卡优先发牌,\n其他武将随机发牌.";
  static constexpr int kGroups = 4;
  /// The beauty feature's unlock id.
  static constexpr int kBeautyFeature = 2;
  /// The highlight key of a tab (index 1 to 3); null for the first tab.
  static const char* groupKey(int index) {
    switch (index) {
      case 1: return "BTN_GENERAL_GROUP_2";
      case 2: return "BTN_GENERAL_GROUP_3";
      case 3: return "BTN_GENERAL_GROUP_4";
      default: return nullptr;
    }
  }
};

}  // namespace tarvek
