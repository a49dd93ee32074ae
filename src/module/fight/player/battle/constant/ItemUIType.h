#pragma once
// The kinds of card item on the battlefield (each item's name).
namespace tarvek {

struct ItemUIType {
  static constexpr const char* HAND = "hand";
  static constexpr const char* FIGHT = "fight";
};

}  // namespace tarvek
