#pragma once
// The tower's texts and constants.
namespace tarvek {

struct MagicTowerConfig {
  static constexpr const char* CURRENT_LAYER = "第";
  static constexpr const char* CURRENT_LAYER_UNIT = "层";
  static constexpr const char* CURRENT_LAYER1 = "(当前第";
  static constexpr const char* CURRENT_LAYER2 = "层)";
  static constexpr const char* BUY_TIP = "重置需要花费\n[";
  static constexpr const char* BUY_TIP_UNIT = "]";
  static constexpr const char* RESET_TIP = "已重置!";
  static constexpr const char* HAS_PASSED = "(已通关!)";
  static constexpr const char* LEVEL_NOT_ARRIVED = "未开启,";
  static constexpr const char* LEVEL_NOT_ARRIVED_1 = "级解锁!";
  static constexpr const char* RESET_1 = "是否重置：";
  static constexpr const char* TIME_UNIT = "次";

  static constexpr const char* BTN_MAIN_GENERAL = "BTN_MAIN_GENERAL";
  /// Stair rows in view on the layer page.
  static constexpr int ROWS_IN_VIEW = 4;
  /// The turntable's pointer: its resting angle, the whole turns before it stops, one sector.
  static constexpr double POINTER_REST = 2;
  static constexpr double POINTER_TURNS = 1080;
  static constexpr double POINTER_SECTOR = 90;
  static constexpr double SPIN_SECONDS = 1;
};

}  // namespace tarvek
