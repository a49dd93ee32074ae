/*
 * Keeps the notice configuration as a record, empty when the content is not one.
 */
#include "data/NoticeData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"

namespace tarvek {

void NoticeData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code == GameCommand::SYSTEM_NOTICE_CONFIG_INFO) configInfo = store::recordOf(rc.content);
}

}  // namespace tarvek
