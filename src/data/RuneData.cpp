/*
 * Files rune configuration and owned runes, each as a list and as a lookup.
 */
#include "data/RuneData.h"

#include "core/GameCommand.h"

namespace tarvek {

void RuneData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::RUNE_CONFIG_INFO:
      runeConfigData = store::listOf(c);
      configs_ = store::arrayToDictionary<int32_t>(runeConfigData, "configId");
      // Element k of maxExps is stored under k, and getRuneMaxExp reads level + 1: level 4 reads
      // element 5, and a level past the end gives 0.
      exps_ = store::positionTables(runeConfigData, "configId", "maxExps");
      break;
    case GameCommand::RUNE_GET_INFO:
      runeGetData = store::listOf(c);
      runeDic = store::arrayToDictionary<int32_t>(runeGetData, "id");
      break;
    default: break;
  }
}

}  // namespace tarvek
