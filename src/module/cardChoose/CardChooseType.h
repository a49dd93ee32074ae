#pragma once
// The picker's kinds, passed by its callers as these strings.
#include <string>

namespace tarvek {

struct CardChooseType {
  static constexpr const char* CARD_SINGLE = "CARD_SINGLE";
  static constexpr const char* CARD_MULTY = "CARD_MULTY";
  static constexpr const char* RUNE_SINGLE = "RUNE_SINGLE";
  static constexpr const char* RUNE_MULTY = "RUNE_MULTY";

  static bool isRune(const std::string& kind) { return kind == RUNE_SINGLE || kind == RUNE_MULTY; }
  static bool isMulty(const std::string& kind) { return kind == CARD_MULTY || kind == RUNE_MULTY; }
};

}  // namespace tarvek
