/*
 * Keeps achievement configuration and progress as tables under the same key, so a row of one can
 * be matched to the other by configId; each reply replaces its whole table.
 */
#include "data/AchievementData.h"

#include "core/GameCommand.h"

namespace tarvek {

void AchievementData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::ACHIEVEMENT_CONFIG_INFO:
      configInfo = store::listOf(rc.content);
      configInfoDic = store::arrayToDictionary<int32_t>(configInfo, "configId");
      break;
    case GameCommand::ACHIEVEMENT_GET_INFO:
      getInfoDic = store::arrayToDictionary<int32_t>(rc.content, "configId");
      break;
    default: break;
  }
}

}  // namespace tarvek
