#pragma once
// The kinds of battle unit.
namespace tarvek {

struct SoldierType {
  static constexpr const char* HERO = "hero";
  static constexpr const char* CARD = "card";
  static constexpr const char* RUNE = "rune";
  static constexpr const char* BEAUTY = "beauty";
};

}  // namespace tarvek
