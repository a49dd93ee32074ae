/*
 * Keeps the fragment rows of a FRAGMENT_GET_INFO reply and ignores every other code.
 */
#include "data/MagicDebrisData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"

namespace tarvek {

void MagicDebrisData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code == GameCommand::FRAGMENT_GET_INFO) infos = store::listOf(rc.content);
}

}  // namespace tarvek
