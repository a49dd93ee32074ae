/*
 * Turns achievement config ids into the objects a notice displays, joining each store row with its
 * language entry.
 */
#include "module/alert/AlertModel.h"

#include "data/AchievementData.h"
#include "data/StoreTables.h"
#include "util/ModelManager.h"

namespace tarvek {

std::vector<AchievementVoPtr> AlertModel::getAchievementList(const rt::Value& configIds) const {
  std::vector<AchievementVoPtr> out;
  auto* achievements = data ? data->getSubData<AchievementData>() : nullptr;
  auto ids = configIds.asArray();
  // A missing store or a value that is not an array gives an empty list, not an error.
  if (!achievements || !ids) return out;
  // Ids are not deduplicated: one listed twice yields two notices.
  for (const auto& id : ids->dense) {
    auto it = achievements->configInfoDic.find(id.toInt32());
    if (it == achievements->configInfoDic.end()) continue;
    const rt::Value& row = it->second;
    rt::Value lang = ModelManager::getLangDetail(row["lang"]);
    auto vo = std::make_shared<AchievementVo>();
    vo->name = store::textOf(lang["name"]);
    vo->describe = store::textOf(lang["description"]);
    vo->icon = store::textOf(row["icon"]);
    vo->enable = true;
    out.push_back(std::move(vo));
  }
  return out;
}

}  // namespace tarvek
