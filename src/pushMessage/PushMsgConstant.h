#pragma once
// The texts of the local notifications.
namespace tarvek {

struct PushMsgConstant {
  /// Stamina is full again.
  static constexpr const char* TILI_CONTENT = "主公！行动力已全部恢复，快来继续征战吧！";
  /// The devil-god invasion has begun.
  static constexpr const char* MOSHEN_CONTENT = "魔神入侵已开始，赶紧准备一下吧！";
};

}  // namespace tarvek
