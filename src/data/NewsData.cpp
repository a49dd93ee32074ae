/*
 * Files the replies for charging, sign-in, invitations and month cards into public fields, each
 * new reply replacing the field it filled before.
 */
#include "data/NewsData.h"

#include "core/GameCommand.h"

namespace tarvek {

void NewsData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::RECHARGE_CONFIG_INFO: chargeConfigInfo = store::listOf(c); break;
    case GameCommand::RECHARGE_GET_INFO:
      // The ids arrive as a plain list, so the form without a field builds a set: [3, 5, 3] gives
      // {3, 5}, and an absent list gives an empty set.
      rechargeGetInfoDic = store::arrayToDictionary<int32_t>(c.get("obtainedRechargeConfigIdSet"));
      break;
    case GameCommand::SIGN_CONFIG_INFO: configInfo = store::recordOf(c); break;
    case GameCommand::SIGN_GET_INFO: getInfo = store::recordOf(c); break;
    case GameCommand::FRIENDINVITE_CONFIG_INFO: friendInviteConfigInfo = store::recordOf(c); break;
    case GameCommand::FRIENDINVITE_GET_INFO: friendInviteGetInfo = store::recordOf(c); break;
    case GameCommand::MONTHCARD_CONFIG_INFO: monthCardConfigInfo = store::listOf(c); break;
    case GameCommand::MONTHCARD_GET_INFO:
      // Replaces the whole table, so a card missing from the new reply is gone from it.
      monthCardGetInfoDic = store::arrayToDictionary<int32_t>(c, "configId");
      break;
    default: break;
  }
}

}  // namespace tarvek
