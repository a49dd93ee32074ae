#pragma once
// The chapter map's texts and constants.
namespace tarvek {

struct MapConfig {
  /// Followed by the new chapter's name.
  static constexpr const char* NEW_CHAPTER_OPEN = "新章节开启:\n";
  /// The star level every all-star reward is asked for with, whatever the chapter's tier says.
  static constexpr int ALL_STAR_LEVEL = 3;
  /// Chapters up to this id get the sword hint when a battle opens them.
  static constexpr int SWORD_CHAPTER_MAX = 3;
  /// Chapter rows in view; the scroll rule looks at the rows above the last screenful.
  static constexpr int CHAPTER_ROWS_IN_VIEW = 6;
  static constexpr const char* GLOW = "frame_关卡发光动画";
  static constexpr const char* BTN_MAIN_GENERAL = "BTN_MAIN_GENERAL";
};

}  // namespace tarvek
