/*
 * Keeps the record list and a single playback; loading another playback replaces the former one
 * and leaves the list untouched.
 */
#include "data/FightRecordData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"

namespace tarvek {

void FightRecordData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::FIGHTRECORD_GET_INFO: getInfo = store::listOf(rc.content); break;
    case GameCommand::FIGHTRECORD_PLAYBACK: playBackInfo = store::recordOf(rc.content); break;
    default: break;
  }
}

}  // namespace tarvek
