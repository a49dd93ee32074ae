#pragma once
// The handbook's two pages.

namespace tarvek {

struct HandbookType {
  static constexpr const char* CARD = "CARD";
  static constexpr const char* RUNE = "RUNE";
};

}  // namespace tarvek
