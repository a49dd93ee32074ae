#pragma once
// The sound files, relative to the asset roots.

namespace tarvek {

struct SoundType {
  static constexpr const char* BACKGROUND_FIGHT = "sound/bFight.mp3";
  static constexpr const char* BACKGROUND_NORMAL = "sound/bNormal.mp3";
  static constexpr const char* BUTTON_CLICK_MAGIC_TOWER = "sound/cMagicTower.mp3";
  static constexpr const char* BUTTON_CLICK_FIGHT = "sound/cFight.mp3";
  static constexpr const char* BUTTON_CLICK_NORMAL = "sound/cNormal.mp3";
};

}  // namespace tarvek
