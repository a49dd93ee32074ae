#pragma once
// The arrest warrants' texts and constants.
namespace tarvek {

struct OrderForArrestConfig {
  static constexpr const char* CLEAR_CD_BEFORE = "[冷却时间清零]需要花费";
  static constexpr const char* CLEAR_CD_AFTER = "枚晶钻!";
  /// After the robber's name.
  static constexpr const char* CAUGHT = "已被捕获!";
  static constexpr const char* ESCAPED = "已逃跑!";
  static constexpr const char* NO_LAST_BLOW = "------";
  /// The configuration name of an ordinary robber, whose head is the normal one.
  static constexpr const char* NORMAL_ROBBER = "普通盗贼";
  static constexpr int AT_LARGE = 1;
  static constexpr int CAUGHT_STATE = 2;
  static constexpr int ESCAPED_STATE = 3;
};

}  // namespace tarvek
