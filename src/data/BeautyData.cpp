/*
 * Indexes one configuration list twice by configId, as rows and as experience tables, and replaces
 * the owned table with each info reply.
 */
#include "data/BeautyData.h"

#include "core/GameCommand.h"

namespace tarvek {

void BeautyData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::BEAUTY_CONFIG_INFO:
      allList_ = store::listOf(c);
      configs_ = store::arrayToDictionary<int32_t>(allList_, "configId");
      // getMaxExp reads these at level + 1, so level 3 uses position 4.
      exps_ = store::positionTables(allList_, "configId", "maxExps");
      break;
    case GameCommand::BEAUTY_GET_INFO: owned_ = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::BEAUTY_TRAIN_CONFIG_INFO: trainGetData = store::recordOf(c); break;
    case GameCommand::BEAUTY_TRAIN: trainData = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
