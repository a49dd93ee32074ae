/*
 * Routes each invasion reply to one field, replacing what was there and deriving nothing across
 * replies. Configuration rows are kept only as a table by configId, while the ranking and exploit
 * replies stay lists because nothing here looks them up by key.
 */
#include "data/DevilData.h"

#include "core/GameCommand.h"

namespace tarvek {

void DevilData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::ROCKY_CONFIG_INFO: devils_ = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::ROCKY_GLOBAL_CONFIG_INFO: globalConfigData = store::recordOf(c); break;
    case GameCommand::ROCKY_GET_INFO: getInfoData = store::recordOf(c); break;
    case GameCommand::ROCKY_GET_LIST: devilListData = store::recordOf(c); break;
    case GameCommand::ROCKY_GET_RANK_LIST: rankListData = store::listOf(c); break;
    case GameCommand::ROCKY_GET_EXPLOIT_RANK_REWARD_LIST: exploitData = store::listOf(c); break;
    case GameCommand::ROCKY_FIGHT: fightData = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
