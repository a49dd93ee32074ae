/*
 * Turns two plain id arrays into sets for membership tests; each reply replaces its set instead of
 * adding to it.
 */
#include "data/HandbookData.h"

#include "core/GameCommand.h"

namespace tarvek {

void HandbookData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::CARD_ALREADY_OWN_SET: cardDic = store::arrayToDictionary<int32_t>(rc.content); break;
    case GameCommand::RUNE_ALREADY_OWN_SET: runeDic = store::arrayToDictionary<int32_t>(rc.content); break;
    default: break;
  }
}

}  // namespace tarvek
