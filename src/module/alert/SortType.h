#pragma once
// The kinds of sort pop-up a card or rune list opens.

namespace tarvek {

struct SortType {
  static constexpr const char* COUNTRY = "country";
  static constexpr const char* RUNE_TYPE = "rune_type";
  static constexpr const char* STAR = "star";
  static constexpr const char* SORT_CARD = "sort_card";
  static constexpr const char* SORT_RUNE = "sort_rune";
};

}  // namespace tarvek
