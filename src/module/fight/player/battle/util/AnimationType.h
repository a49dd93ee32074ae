#pragma once
// The battle's fixed effect assets, resolved at every read (a downloaded copy before the installed one).
#include <string>

namespace tarvek {

struct AnimationType {
  static std::string 灵魂();
  static std::string 复活();
  static std::string 死亡();
  static std::string 开始();
  static std::string 墓地();
  static std::string 符文();
  static std::string 风();
  static std::string 火();
  static std::string 林();
  static std::string 山();
  static std::string 手牌可选();
  static std::string 美女释放();
  static std::string 美女特效动画();
  static std::string 美女特效声音();
  static std::string 美女辅助();
  static std::string 普通刀光();
  static std::string 强力刀光();
  static std::string 上场();
  static std::string 对位压制();

  /// Every asset path as stored, unresolved, in the order above.
  static const char* const kAssets[19];
};

}  // namespace tarvek
