#pragma once
// Rune elements, as the bits of the rune configuration's runeType.
namespace tarvek {

struct RuneType {
  static constexpr int 火 = 1;
  static constexpr int 林 = 2;
  static constexpr int 风 = 4;
  static constexpr int 山 = 8;
};

}  // namespace tarvek
