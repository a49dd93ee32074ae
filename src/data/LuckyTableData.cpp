/*
 * Keeps the latest turntable configuration and state as separate records; neither depends on the
 * other, so they may arrive in either order.
 */
#include "data/LuckyTableData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"

namespace tarvek {

void LuckyTableData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::TURNTABLE_CONFIG_INFO: configInfo = store::recordOf(rc.content); break;
    case GameCommand::TURNTABLE_GET_INFO: getInfo = store::recordOf(rc.content); break;
    default: break;
  }
}

}  // namespace tarvek
