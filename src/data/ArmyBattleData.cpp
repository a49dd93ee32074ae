/*
 * Stores the territory replies and derives lookup tables from the state reply. Bidders' territory
 * names are looked up in the configuration table at that moment, so the configuration has to
 * arrive first; a later one does not refresh names already stored.
 */
#include "data/ArmyBattleData.h"

#include "core/GameCommand.h"

namespace tarvek {

void ArmyBattleData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::TERRITORY_GLOBAL_CONFIG_INFO: territoryGlobalConfigInfo = store::recordOf(c); break;
    case GameCommand::TERRITORY_CONFIG_INFO:
      territoryConfigInfo = store::listOf(c);
      territoryConfigInfoDic = store::arrayToDictionary<int32_t>(territoryConfigInfo, "configId");
      break;
    case GameCommand::TERRITORY_GET_INFO:
      territoryGetInfo = store::recordOf(c);
      // Works on the territoryGetInfo member, so it must run after the assignment above.
      deriveTerritories();
      break;
    default: break;
  }
}

void ArmyBattleData::deriveTerritories() {
  rt::Value allocations = territoryGetInfo.get("allocateTerritorySet");
  // An empty list still clears the table; only a nullish one leaves it alone.
  if (!allocations.isNullish()) {
    territoryOpenTimeDic.clear();
    for (size_t i = 0; i < allocations.length(); ++i) {
      rt::Value allocation = allocations.at(i);
      rt::Value ids = allocation.get("territory");
      for (size_t k = 0; k < ids.length(); ++k) {
        if (ids.at(k).isNullish()) continue;
        // One allocation can cover several territories: ids [4, 7] with an opening time of 1200
        // store 1200 under both 4 and 7.
        territoryOpenTimeDic.insert_or_assign(ids.at(k).toInt32(), allocation.get("battlefieldOpenTime"));
      }
    }
  }
  rt::Value states = territoryGetInfo.get("territorySet");
  appliedGroupDic.clear();
  for (size_t i = 0; i < states.length(); ++i) {
    rt::Value row = states.at(i);
    rt::Value bids = row.get("territoryBidUnitList");
    if (bids.isNullish()) continue;
    rt::Value name = store::find(territoryConfigInfoDic, row.get("configId").toInt32()).get("lang");
    for (size_t k = 0; k < bids.length(); ++k) {
      rt::Value corps = bids.at(k).get("corpsId");
      // A corps with bids in two rows keeps the name from the later row of territorySet, whatever
      // the time of the bids.
      if (!corps.isNullish()) appliedGroupDic.insert_or_assign(corps.toInt32(), name);
    }
  }
  territoryGetInfoDic = store::arrayToDictionary<int32_t>(states, "configId");
}

}  // namespace tarvek
