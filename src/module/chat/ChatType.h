#pragma once
// Chat channels, on the wire and as the selected tab's channel.
namespace tarvek {

struct ChatType {
  /// The game's own lines (welcome, system): the "all" area only.
  static constexpr int ALL = 0;
  static constexpr int TROOP = 1;
  /// The world channel; the "all" tab writes to it too.
  static constexpr int WORLD = 2;
  static constexpr int PRIVATE = 3;
  /// Like any channel outside 1 to 3: the text alone, in the "all" area.
  static constexpr int SYSTEM = 4;
};

}  // namespace tarvek
