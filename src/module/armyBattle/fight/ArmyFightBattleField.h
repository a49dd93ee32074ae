#pragma once
#include <map>
#include <string>
#include <vector>

#include "module/armyBattle/fight/ArmyFightAction.h"
#include "module/armyBattle/fight/ArmyFightCorpsInfo.h"
#include "module/armyBattle/fight/ArmyFightFighter.h"
#include "module/armyBattle/fight/ArmyFightField.h"
#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"

namespace tarvek {

/// The members, camps and fields of one replayed corps battle, built from its record.
struct ArmyFightBattleField {
  std::vector<ArmyFightCorpsInfo> corpsInfos;
  std::map<std::string, ArmyFightFighter> fighters;
  std::map<int, ArmyFightField> fightFields;
  /// One point per camp: where its camp row and its field row begin.
  std::vector<rt::Point> campAnchors;
  std::vector<rt::Point> fieldAnchors;
  double fighterGap = 100;
  double fightFieldGap = 164;

  /// The camps, members and fields of a record ({init: {corps}, actionList}); each member's full hit points are
  /// those at the start of its first duel. Views are not made here.
  static ArmyFightBattleField build(const rt::Value& record);
  /// The replay's actions from the record's: a line-up first, then entries, closings-up, two strikes and a
  /// result per duel, and glorious exits; what names a member of neither camp is skipped.
  static std::vector<ArmyFightAction> makeActions(const rt::Value& record);

  ArmyFightFighter* fighter(const std::string& id);
  /// The first field of the camp that holds no member; null when all four do.
  ArmyFightField* freeField(int corpsIndex);
};

}  // namespace tarvek
