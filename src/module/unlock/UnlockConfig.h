#pragma once
// The texts and record type of the feature unlocks.

namespace tarvek {

struct UnlockConfig {
  static constexpr const char* kRecordType = "unlock";
  /// Follows the unlock level in the alert of a locked gate ("15级此功能开放").
  static constexpr const char* kLevelText = "级此功能开放";
};

}  // namespace tarvek
