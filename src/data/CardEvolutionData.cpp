/*
 * Holds evolution and refresh rules independently, each as a list and as a table built from that
 * stored list, so both forms come from the same reply.
 */
#include "data/CardEvolutionData.h"

#include "core/GameCommand.h"

namespace tarvek {

void CardEvolutionData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::CARD_EVOLVE_CONFIG_INFO:
      evolveConfigData = store::listOf(rc.content);
      evolveConfigDic = store::arrayToDictionary<int32_t>(evolveConfigData, "cardConfigId");
      break;
    case GameCommand::CARD_REFRESH_CONFIG_INFO:
      refreshConfigData = store::listOf(rc.content);
      refreshConfigDic_ = store::arrayToDictionary<int32_t>(refreshConfigData, "cardConfigId");
      break;
    default: break;
  }
}

}  // namespace tarvek
