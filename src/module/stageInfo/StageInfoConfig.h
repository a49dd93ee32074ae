#pragma once
// The stage detail's and explore window's texts and constants.
namespace tarvek {

struct StageInfoConfig {
  static constexpr const char* EXPLORE_LIMIT = "本关挑战次数已达上限";
  static constexpr const char* NO_TICKET =
      "扫荡券不足\n\n<font color='#02FFE2' size='26'>VIP每天可免费获得[扫荡卷]</font>";
  static constexpr const char* TICKET_NAME = "扫荡券";
  static constexpr const char* RANDOM_CARD_ICON = "png.stageInfo.随机卡牌图标";
  /// Feature id of exploring in the unlock table.
  static constexpr int EXPLORE_FEATURE = 11;
  /// The stamina term of a condition's fightConsumes.
  static constexpr int STAMINA_TERM = 3;
  /// The condition whose cost the detail shows; fewer conditions show the last one's.
  static constexpr int COST_SHOWN_AT = 2;
  static constexpr const char* BTN_MAIN_GENERAL = "BTN_MAIN_GENERAL";
};

}  // namespace tarvek
