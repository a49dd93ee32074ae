/*
 * Keeps the content of one configuration reply exactly as received.
 */
#include "data/AcePackData.h"

#include "core/GameCommand.h"

namespace tarvek {

void AcePackData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code == GameCommand::BROCADEBOX_CONFIG_INFO) configInfo = rc.content;
}

}  // namespace tarvek
