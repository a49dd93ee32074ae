/*
 * Files arena replies and the currency exchange rows into public fields, as a record or a list
 * depending on the code.
 */
#include "data/RankFightData.h"

#include "core/GameCommand.h"

namespace tarvek {

void RankFightData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::ARENA_CONFIG_INFO: configInfo = store::recordOf(c); break;
    case GameCommand::ARENA_GET_INFO: getInfo = store::recordOf(c); break;
    case GameCommand::ARENA_CHALLENGE: challenge = store::recordOf(c); break;
    case GameCommand::ARENA_GET_RANK_LIST: rankList = store::listOf(c); break;
    case GameCommand::ARENA_GET_CHALLENGE_AREA_LIST: challengeList = store::listOf(c); break;
    case GameCommand::ARENA_GET_ROLE_BATTLE_ARRAY:
      // Keyed by text rather than a number; a second row with the same name replaces the first,
      // and rows without a name are dropped.
      arenaGetRoleBattleArrayDic = store::arrayToDictionary<std::string>(c, "name");
      break;
    case GameCommand::CURRENCY_EXCHANGE_CONFIG_INFO: exchangeConfigInfo = store::listOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
