/*
 * Keeps card lists in reply order beside tables for lookup. Owned cards are keyed by their own id,
 * so two copies of one configuration stay separate.
 */
#include "data/CardData.h"

#include "core/GameCommand.h"

namespace tarvek {

void CardData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::CARD_CONFIG_INFO:
      cardConfigInfo = store::listOf(c);
      configs_ = store::arrayToDictionary<int32_t>(cardConfigInfo, "configId");
      // getCardMaxExp reads at level + 1: level 5 uses position 6.
      exps_ = store::positionTables(cardConfigInfo, "configId", "maxExps");
      break;
    case GameCommand::CARD_GET_INFO:
      cardGetInfo = store::listOf(c);
      owned_ = store::arrayToDictionary<int32_t>(cardGetInfo, "id");
      break;
    case GameCommand::CARD_GET_STRENGTHEN_ADDN_EXPERIENCE: rate = store::realOf(c.get("ratio")); break;
    default: break;
  }
}

}  // namespace tarvek
