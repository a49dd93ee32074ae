#pragma once
// The zones a battle card moves between.
namespace tarvek {

struct LocationType {
  static constexpr const char* HEAP = "heap";
  static constexpr const char* HAND = "hand";
  static constexpr const char* PREPARE = "prepare";
  static constexpr const char* FIGHT = "fight";
  static constexpr const char* DIE = "die";
  static constexpr const char* OUTER = "outer";
};

}  // namespace tarvek
