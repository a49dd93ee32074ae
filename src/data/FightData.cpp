/*
 * Keeps battle results, strategy recordings and fight tips, each replaced by its next reply. Tip
 * rows and tip groups are held only as tables by configId.
 */
#include "data/FightData.h"

#include "core/GameCommand.h"

namespace tarvek {

void FightData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    // Five codes share one assignment, so a tower result replaces a friend battle's. The code is
    // not stored with it, so a reader cannot tell the kind from this class.
    case GameCommand::MAP_DUNGEON_BATTLE_FIGHT_UPDATE_DATA:
    case GameCommand::MAP_DUNGEON_EXPLORE_FIGHT_UPDATE:
    case GameCommand::FRIEND_FIGHT_UPDATE:
    case GameCommand::TOWER_CLIMB:
    case GameCommand::FREEDOM_LEARN_FIGHT_UPDATE_DATA: rewardsData = store::recordOf(c); break;
    case GameCommand::MAP_DUNGEON_BATTLE_EXAMPLE_GET_INFO: strategyRecordsData = store::listOf(c); break;
    case GameCommand::MAP_DUNGEON_BATTLE_EXAMPLE_PLAYBACK: strategyPlay = store::recordOf(c); break;
    case GameCommand::FIGHTTIP_CONFIG_INFO: tipDic = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::FIGHTTIP_GROUP_CONFIG_INFO:
      tipGroupDic = store::arrayToDictionary<int32_t>(c, "configId");
      break;
    case GameCommand::FIGHTTIP_RULE_CONFIG_INFO: tipRuleConfigInfo = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
