#pragma once
// The texts and constants of the battle control.
#include "orvel/game/Config.h"

namespace tarvek {

struct FightConfig : orvel::Config {
  static constexpr const char* TIP_PASS_CONDITION = "过关条件:";
  static constexpr const char* TIP_WIN = "(达成)";
  static constexpr const char* TIP_LOSE = "(未达成)";
  static constexpr const char* TIP_VIP_SKIP1 = "VIP";
  static constexpr const char* TIP_VIP_SKIP2 = "开启跳过功能";
  static constexpr const char* UNLOCK_LEVEL = "级开启";
  static constexpr const char* VIP_SPEED_1 = "达到VIP";
  static constexpr const char* VIP_SPEED_2 = "开启此特权！";
  /// The VIP level that double speed needs.
  static constexpr int SPEED_VIP_LEVEL = 1;
  /// The feature id of automatic play in the unlock table.
  static constexpr int AUTO_FIGHT_FEATURE = 12;
  static constexpr double NORMAL_RATIO = 1.3;
  static constexpr double DOUBLE_RATIO = 2;
};

}  // namespace tarvek
