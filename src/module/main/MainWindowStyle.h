#pragma once
// The header styles a page is pushed with; callers pass these strings.

namespace tarvek {

struct MainWindowStyle {
  static constexpr const char* MAIN = "MAIN";
  static constexpr const char* HERO_INFO = "HERO_INFO";
  static constexpr const char* PANEL = "PANEL";
  static constexpr const char* PANEL_NONE = "PANEL_NONE";
  static constexpr const char* PANEL_CLOUD = "PANEL_CLOUD";
  static constexpr const char* PANEL_CLOUD_WITH_BUTTONS = "PANEL_CLOUD_WITH_BUTTONS";
};

}  // namespace tarvek
