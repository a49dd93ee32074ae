#pragma once
// Texts and constants of the sign-in screens, as the player sees them.
namespace tarvek {

struct PlayerConfig {
  static constexpr int VIEW_STATE_NOT_LOGIN = 1;
  static constexpr int VIEW_STATE_HAS_LOGIN = 2;
  static constexpr int SEX_MAN = 1;
  static constexpr int SEX_WOMAN = 2;

  static constexpr const char* kServerListFailed = "获取服务器列表失败，检查网络，点击屏幕再次获取";
  static constexpr const char* kEnterGameFailed = "进入游戏失败,请再次尝试";
  static constexpr const char* kSwitchHint = "点击切换";
  static constexpr const char* kVersionPrefix = "Ver  ";
  static constexpr const char* kBackdrop = "png.alert.上下底图";
  static constexpr const char* kVideo = "video/tarvek_cg.mp4";
  /// Yellow: the server field and the last-login row.
  static constexpr const char* kHighlight = "FFFF00";
  static constexpr int kServerTextSize = 26;
  static constexpr int kInviteCodeMaxBytes = 20;
};

}  // namespace tarvek
