#pragma once
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One timed step of a duel replay, carried out by the replay's operation of the same name.
struct ArmyFightAction {
  static constexpr const char* LINE_UP = "lineUp";
  static constexpr const char* INTO_BATTLE = "intoBattle";
  static constexpr const char* TIDY = "tidy";
  static constexpr const char* FIGHT_PROCESS = "fightProcess";
  static constexpr const char* FIGHT_RESULT = "fightResult";
  static constexpr const char* OUT_BATTLE = "outBattle";

  std::string type;
  rt::Value args;
};

}  // namespace tarvek
