/*
 * Copies the hero reply into typed fields and builds level tables from the configuration. Getters
 * such as maxBlood() combine the two, so they need both replies. A push is only parked in
 * updateData until refreshUpdateData is called.
 */
#include "data/HeroData.h"

#include "core/GameCommand.h"

namespace tarvek {

void HeroData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::HERO_CONFIG_INFO:
      heroConfig = store::recordOf(c);
      physicalStrengthTopLimit = heroConfig.get("physicalStrengthTopLimit").toInt32();
      // With maxBlood [100, 120], level 2 reads 120. maxExp() looks one level ahead, so at level 2
      // it reads the third entry of maxExps.
      maxBlood_ = store::positionTable(heroConfig.get("maxBlood"), 1);
      maxCost_ = store::positionTable(heroConfig.get("maxCost"), 1);
      maxExps_ = store::positionTable(heroConfig.get("maxExps"), 1);
      break;
    case GameCommand::HERO_GET_INFO:
      getInfo = store::recordOf(c);
      heroHeadModelId = getInfo.get("modelId").toInt32();
      name = store::textOf(getInfo.get("name"));
      experience = getInfo.get("experience").toInt32();
      level = getInfo.get("level").toInt32();
      sex = getInfo.get("sex").toInt32();
      boughtPhysicalStrengthCount = getInfo.get("boughtPhysicalStrengthCount").toInt32();
      break;
    case GameCommand::HERO_LEVEL_REWARD_CONFIG_INFO: rewardsConfig = store::listOf(c); break;
    case GameCommand::HERO_LEVEL_REWARD_GET_INFO: rewardsDic = store::arrayToDictionary<int32_t>(c); break;
    case GameCommand::LEVEL_OPEN_CONFIG_INFO: levelOpenDic = store::arrayToDictionary<int32_t>(c, "type"); break;
    case GameCommand::GIFT_CONFIG_INFO: giftConfig = store::recordOf(c); break;
    // Kept only: the main window compares the pushed level with the stored one before refreshing.
    case GameCommand::UPDATE_NOTIFY: updateData = store::recordOf(c); break;
    default: break;
  }
}

void HeroData::refreshUpdateData() {
  // No push has been stored yet, so there is nothing to apply. The record is not cleared after
  // use, and a field for which unlessNegative yields nothing keeps its current value.
  if (updateData.isNullish()) return;
  if (auto v = store::unlessNegative(updateData.get("level"))) level = *v;
  if (auto v = store::unlessNegative(updateData.get("experience"))) experience = *v;
}

}  // namespace tarvek
