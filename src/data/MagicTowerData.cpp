/*
 * Routes tower replies into three lookups by configId and three public values; each reply replaces
 * what the same code stored before.
 */
#include "data/MagicTowerData.h"

#include "core/GameCommand.h"

namespace tarvek {

void MagicTowerData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::TOWER_CONFIG_INFO: towers_ = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::TOWER_LAYER_CONFIG_INFO: layers_ = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::TOWER_GET_INFO:
      getInfo = store::listOf(c);
      // Built from the list just stored, so getGetInfo returns the same row objects that getInfo
      // lists.
      states_ = store::arrayToDictionary<int32_t>(getInfo, "configId");
      break;
    case GameCommand::TOWER_GLOBAL_CONFIG_INFO: global = store::recordOf(c); break;
    case GameCommand::TOWER_GET_TOWERCONTAINER_INFO: getTrainInfo = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
