#pragma once
// The fixed texts of the alert module: the error texts by code, and the texts the alerts show themselves.
#include <string>

namespace tarvek {

struct AlertConfig {
  static constexpr const char* kExitText = "确定退出游戏?";
  /// The new-feature dialog's texts for the two features without an icon.
  static constexpr const char* kFriendOpenText = "好友功能开放";
  static constexpr const char* kArmyOpenText = "军团功能开放";

  /// The text shown for an error code (server or client-side), or "" when the code shows nothing.
  static std::string getErrorContent(int code);

  struct ErrorText {
    int code;
    const char* text;
  };
  /// Every code with a text, in the order the table keeps them.
  static const ErrorText* errorTexts(size_t& count);
};

}  // namespace tarvek
