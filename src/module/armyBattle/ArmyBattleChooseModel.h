#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/armyBattle/ArmyBattleFieldVo.h"
#include "module/armyGroup/ArmyGroupItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class ArmyBattleData;
class ArmyGroupData;

/// The territory map's questions over the stores, read at the moment of each call.
class ArmyBattleChooseModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// One record per configured territory, in configuration order.
  std::vector<ArmyBattleFieldVo> getList() const;
  /// One record per territory of every schedule row, by open minute, then by id.
  std::vector<ArmyBattleFieldVo> getRencentBattleList() const;
  /// The record of one territory; an id without a configuration row gives the defaults.
  ArmyBattleFieldVo fieldOf(int32_t configId) const;

  bool hasGroup() const { return groupId() > 0; }
  int32_t groupId() const;
  /// The player's corps rank may bid.
  bool isEnableApply() const;
  /// Seconds from the server's now to `time`.
  int32_t getLeftTime(int32_t time) const;
  std::string getLeftTimeText(int32_t time) const;
  int32_t getBattleDuration() const;

  /// The bidding rules text.
  std::string getConstruction() const;
  /// The name of the territory the player's corps has bid for; none when it has not.
  std::optional<std::string> hasMyGroupApplied() const;
  ArmyGroupItemVo getMyGroupVo() const;

  /// Minute m of the day as "h:m" without leading zeros; hours go past 24.
  static std::string minuteText(int64_t minute);

private:
  const ArmyBattleData* battles() const;
  const ArmyGroupData* corps() const;
};

}  // namespace tarvek
