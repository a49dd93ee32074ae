#pragma once
// The dialogue types: when a dialogue runs, and the record map and script key of the same stem.
namespace tarvek {

struct StoryType {
  static constexpr const char* TYPE_CHAPTER_BEFORE = "TYPE_CHAPTER_BEFORE";
  static constexpr const char* TYPE_STAGE_BEFORE = "TYPE_STAGE_BEFORE";
  static constexpr const char* TYPE_STAGE_AFTER = "TYPE_STAGE_AFTER";
  static constexpr const char* TYPE_CHAPTER_AFTER = "TYPE_CHAPTER_AFTER";
};

}  // namespace tarvek
