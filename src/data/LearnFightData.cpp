/*
 * Keeps the sparring replies and unpacks three arrays of the state record into sets for membership
 * tests.
 */
#include "data/LearnFightData.h"

#include "core/GameCommand.h"

namespace tarvek {

void LearnFightData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::FREEDOM_LEARN_CONFIG_INFO: configData = store::recordOf(c); break;
    case GameCommand::FREEDOM_LEARN_GET_INFO:
      getInfoData = store::recordOf(c);
      // All three sets are rebuilt from the record just stored, so an entry gone from the reply
      // also leaves its set.
      exchangeActivedDic = store::arrayToDictionary<int32_t>(getInfoData.get("activedIntegralExchangeSet"));
      exchangeHasGetDic = store::arrayToDictionary<int32_t>(getInfoData.get("obtainedIntegralExchangeSet"));
      defeatedRoleSetDic = store::arrayToDictionary<std::string>(getInfoData.get("defeatedRoleSet"));
      break;
    // Both codes replace the same list, so readers need not know which request produced it.
    case GameCommand::FREEDOM_LEARN_GET_LIST:
    case GameCommand::FREEDOM_LEARN_REFURBISH: getListData = store::listOf(c); break;
    case GameCommand::FREEDOM_LEARN_INTEGRALEXCHANGE_CONFIG_INFO: exchangeConfigData = store::listOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
