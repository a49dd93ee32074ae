#pragma once
// The kinds of reward item; other modules compare and pass the strings themselves.

namespace tarvek {

struct RewardsType {
  static constexpr const char* HERO_LEVEL_UP = "hero_level_up";
  static constexpr const char* ICON_VALUE_MULTI = "icon_value_multi";
  static constexpr const char* ICON_VALUE = "icon_value";
  static constexpr const char* ICON_VALUE_COIN = "icon_value_coin";
  static constexpr const char* COIN_EXP = "coin_exp";
};

}  // namespace tarvek
