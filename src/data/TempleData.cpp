/*
 * Files temple replies into public fields. Configuration and info are forced to records, while the
 * pick-up, exchange and chip replies are kept as received, so their readers must allow for another
 * shape.
 */
#include "data/TempleData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"

namespace tarvek {

void TempleData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::FANE_CONFIG_INFO: configData = store::recordOf(c); break;
    case GameCommand::FANE_GET_INFO: infoData = store::recordOf(c); break;
    case GameCommand::FANE_PICK_UP: oneButtonData = c; break;
    case GameCommand::FANE_EXCHANGE_CONFIG_INFO: exchangeConfigData = c; break;
    case GameCommand::FANE_CHIPS_GET_INFO: chipsData = c; break;
    default: break;
  }
}

}  // namespace tarvek
