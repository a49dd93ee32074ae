#pragma once
// The texts of the battle control.
#include "orvel/game/Config.h"

namespace tarvek {

struct FightConfig : orvel::Config {
  static constexpr const char* TIP_PASS_CONDITION = "过关条件:";
  static constexpr const char* TIP_WIN = "(达成)";
  static constexpr const char* TIP_LOSE = "(未达成)";
  static constexpr const char* TIP_VIP_SKIP1 = "VIP";
  static constexpr const char* TIP_VIP_SKIP2 = "开启跳过功能";
};

}  // namespace tarvek
