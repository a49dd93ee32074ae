/*
 * Reads two settings of the territory battle from ArmyBattleData. Both getters go through store(),
 * and each answers 0 when the model has no data or the data has no such store.
 */
#include "module/armyBattle/fight/ArmyBattleFightModel.h"

#include "data/ArmyBattleData.h"
#include "data/StoreTables.h"

namespace tarvek {

const ArmyBattleData* ArmyBattleFightModel::store() const { return data ? data->getSubData<ArmyBattleData>() : nullptr; }

int32_t ArmyBattleFightModel::openMinute(int32_t configId) const {
  const ArmyBattleData* s = store();
  return s ? store::intAt(s->territoryOpenTimeDic, configId) : 0;
}

int32_t ArmyBattleFightModel::prepareFightDuration() const {
  const ArmyBattleData* s = store();
  return s ? s->territoryGlobalConfigInfo["prepareFightDuration"].toInt32() : 0;
}

}  // namespace tarvek
