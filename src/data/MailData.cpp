/*
 * Files three mailbox replies into public values of a fixed shape, so content that is not a list
 * empties the headers or the read mail.
 */
#include "data/MailData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"

namespace tarvek {

void MailData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::MAILBOX_CONFIG_INFO: configInfo = store::recordOf(rc.content); break;
    case GameCommand::MAILBOX_GET_INFO: getInfo = store::listOf(rc.content); break;
    case GameCommand::MAILBOX_READ: readData = store::listOf(rc.content); break;
    default: break;
  }
}

}  // namespace tarvek
