#pragma once
// What one reward of a wheel cell is.
namespace tarvek {

struct LuckyTableRewardsType {
  static constexpr const char* BEAUTY = "beauty";
  static constexpr const char* CARD = "card";
  static constexpr const char* RUNE = "rune";
  static constexpr const char* EXPERIENCE = "experience";
  static constexpr const char* CURRENCY = "currency";
};

}  // namespace tarvek
