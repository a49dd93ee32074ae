/*
 * Keeps the VIP tables and the player's VIP state current from server messages, chosen by code; a
 * config reply also rebuilds the row lookup, and a pushed level overwrites only that field of the
 * stored record.
 */
#include "data/VipData.h"

#include "core/GameCommand.h"

namespace tarvek {

void VipData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::VIP_CONFIG_INFO:
      configInfo = store::listOf(c);
      configDic = store::positionTable(configInfo);
      break;
    case GameCommand::VIP_GET_INFO: getInfo = store::recordOf(c); break;
    case GameCommand::RECHARGE_GET_INFO: rechargeInfo = store::recordOf(c); break;
    case GameCommand::UPDATE_NOTIFY:
      if (auto v = store::unlessNegative(c.get("vipLevel"))) getInfo.set("level", *v);
      break;
    default: break;
  }
}

}  // namespace tarvek
