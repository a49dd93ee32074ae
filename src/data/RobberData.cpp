/*
 * Files robber replies: the kinds go into a private lookup by configId, the rest into public
 * records and a list that turn empty when the content has another shape.
 */
#include "data/RobberData.h"

#include "core/GameCommand.h"

namespace tarvek {

void RobberData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::ROBBER_CONFIG_INFO: kinds_ = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::ROBBER_GLOBAL_CONFIG_INFO: globelConfigInfo = store::recordOf(c); break;
    case GameCommand::ROBBER_GET_INFO: getInfo = store::recordOf(c); break;
    case GameCommand::ROBBER_GET_LIST: getList = store::listOf(c); break;
    case GameCommand::ROBBER_FIGHT: fightInfo = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
