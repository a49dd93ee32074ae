/*
 * Files campaign replies: chapters and progress are kept both as a list and as a lookup by
 * configId, battles as a lookup alone.
 */
#include "data/MapData.h"

#include "core/GameCommand.h"

namespace tarvek {

void MapData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::MAP_DUNGEON_CONFIG_INFO:
      // The list must be kept beside the lookup, because the lookup is an unordered map and loses
      // the positions.
      chapterConfig = store::listOf(c);
      chapters_ = store::arrayToDictionary<int32_t>(chapterConfig, "configId");
      break;
    case GameCommand::MAP_DUNGEON_BATTLE_CONFIG_INFO:
      battles_ = store::arrayToDictionary<int32_t>(c, "configId");
      break;
    case GameCommand::MAP_DUNGEON_GET_INFO:
      getInfo = store::listOf(c);
      progress_ = store::arrayToDictionary<int32_t>(getInfo, "configId");
      break;
    case GameCommand::MAP_DUNGEON_GLOBAL_CONFIG_INFO: globalConfig = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
