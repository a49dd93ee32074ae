#pragma once
// The beauty screen's texts.

namespace tarvek {

struct BeautyConfig {
  static constexpr const char* COST = "花费";
  static constexpr const char* HERO_LEVEL = "英雄等级达到";
  static constexpr const char* VIP_LEVEL = "VIP等级达到";
  /// The two halves of a skill row's lock text, around the level that opens it.
  static constexpr const char* LOCK_BEFORE = "美女";
  static constexpr const char* LOCK_AFTER = "级时解锁";
};

}  // namespace tarvek
