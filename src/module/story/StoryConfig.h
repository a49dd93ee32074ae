#pragma once
// The story's constants.
namespace tarvek {

struct StoryConfig {
  /// The per-player record of the dialogues shown.
  static constexpr const char* kRecordType = "storyConfig";
  /// The hero's marker in a speaker's name or a line's text.
  static constexpr const char* kHeroMarker = "#主人公#";
  /// Write-and-read rounds at start-up while the server answers without a record.
  static constexpr int kCreateRounds = 3;
};

}  // namespace tarvek
