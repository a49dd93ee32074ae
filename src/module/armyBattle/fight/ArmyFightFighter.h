#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "layouts/module/armyBattle/fight/ArmyBattleFightItemRendererUI.h"
#include "layouts/module/armyBattle/fight/ArmyBattleFightWatchItemRendererUI.h"

namespace tarvek {

/// One member of a replay with its camp figure and its field figure.
struct ArmyFightFighter {
  std::string id;
  std::string name;
  int32_t militaryRankType = 0;
  int corpsIndex = 0;
  int32_t card_max_hp = -1;
  int32_t hero_max_hp = 0;
  int32_t card_hp = 0;
  int32_t hero_hp = 0;
  int32_t win_count = 0;
  std::shared_ptr<module::armyBattle::fight::ArmyBattleFightWatchItemRendererUI> inCampView;
  std::shared_ptr<module::armyBattle::fight::ArmyBattleFightItemRendererUI> inFightView;
};

}  // namespace tarvek
