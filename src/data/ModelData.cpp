/*
 * Sorts one reply code into three places by the type text inside its content; an unknown type
 * changes nothing.
 */
#include "data/ModelData.h"

#include "core/GameCommand.h"

namespace tarvek {

void ModelData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code != GameCommand::CLIENT_CONFIG_INFO) return;
  std::string type = rc.content.get("type").str();
  rt::Value content = rc.content.get("content");
  if (type == TYPE_MODEL) {
    // A row with a known ID replaces the old one, and models missing from this reply stay.
    for (auto& [id, row] : store::arrayToDictionary<int32_t>(content, "ID")) models_.insert_or_assign(id, row);
  } else if (type == TYPE_STORY) {
    storyData = content;
  } else if (type == TYPE_HELP_UPDATE) {
    updateAndHelpData = content;
  }
}

}  // namespace tarvek
