/*
 * Turns a role row into one member record ready to show. fromRole reads the row through RowFields,
 * derives the win rate, dates, pictures and labels, and then has setRights ask the corps rules
 * what the viewer's rank allows. nameOnly skips the role row and ends in the same setRights, so a
 * record without a role row still carries the viewer's rights.
 */
#include "module/armyGroup/ArmyGroupMemberVo.h"

#include "data/ArmyGroupData.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/RowFields.h"
#include "util/DateUtils.h"
#include "util/ModelManager.h"

namespace tarvek {

// 2 wins in 3 battles give 0.666, times 100 is 66.6, cut to 66. A count of 0 or less returns
// before the division.
int32_t ArmyGroupMemberVo::winRateOf(int64_t wins, int64_t battles) {
  if (battles <= 0) return 0;
  const double rate = static_cast<double>(wins) / static_cast<double>(battles);
  return static_cast<int32_t>(rate * 100);
}

ArmyGroupMemberVo ArmyGroupMemberVo::fromRole(const rt::Value& row, const rt::Value& ownRow,
                                              const ArmyGroupData* rules, int64_t now) {
  ArmyGroupMemberVo vo;
  RowFields f(row, "role row");
  vo.name = f.text("name");
  vo.level = f.integer("level");
  const int32_t modelId = f.integer("modelId");
  vo.rank = f.integer("arenaRank");
  vo.positionId = f.integer("militaryRankType");
  vo.position = ArmyGroupConfig::getPositionName(vo.positionId);
  vo.contribution = f.integer("corpsContribute");
  vo.honor = f.integer("corpsHonor");
  // Each sum starts from an int64_t, so two large 32-bit counts add without overflow.
  const int64_t wins = int64_t{f.integer("learnWinFightCount")} + f.integer("winFightCount");
  const int64_t battles = int64_t{f.integer("learnTotalFightCount")} + f.integer("totalFightCount");
  vo.winRate = winRateOf(wins, battles);
  vo.lastLogin = DateUtils::getArmyGroupLastLoginTime(f.seconds("loginSecond"), now) + ArmyGroupConfig::UNIT;
  vo.joinDate = DateUtils::getFormatDate(f.seconds("joinTime"));
  rt::Value model = ModelManager::getModel(modelId);
  if (model.isObject()) {
    if (model.has("iconSmall")) vo.icon = model["iconSmall"].toString();
    if (model.has("iconMedium")) vo.asset = model["iconMedium"].toString();
  }
  vo.setRights(ownRow, rules);
  vo.isEnableUpgrade = vo.positionId < ArmyGroupConfig::kHighestRiseFrom;
  // An empty name for the rank one above means there is none, and the label then stays empty.
  const std::string next = ArmyGroupConfig::getPositionName(vo.positionId + 1);
  vo.nextLevelLabel = next.empty() ? std::string() : ArmyGroupConfig::UPGRADE + next;
  return vo;
}

void ArmyGroupMemberVo::setRights(const rt::Value& ownRow, const ArmyGroupData* rules) {
  const int32_t ownRank = ownRow.isObject() ? ownRow["militaryRankType"].toInt32() : 0;
  // Without rules the three rights keep their default false.
  if (!rules) return;
  isEnableHandleRequest = rules->getIsEnableAgreeRefuse(ownRank);
  isEnableKick = rules->getIsEnableKickMember(ownRank);
  isEnableSetSlogan = rules->getIsEnableSetSloganRankList(ownRank);
}

ArmyGroupMemberVo ArmyGroupMemberVo::nameOnly(const std::string& name, const rt::Value& ownRow,
                                              const ArmyGroupData* rules) {
  ArmyGroupMemberVo vo;
  vo.name = name;
  // Lets the view leave the numbers blank instead of showing their default 0.
  vo.hasRole = false;
  vo.setRights(ownRow, rules);
  return vo;
}

}  // namespace tarvek
