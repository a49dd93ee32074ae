/*
 * Joins the configured achievements with the player's records into display rows. The configuration
 * leads: an achievement without a record still gets a row, and a record without a configured
 * achievement is left out. The header's count is worked out in the same pass.
 */
#include "module/achievement/AchievementModel.h"

#include <algorithm>

#include "data/AchievementData.h"
#include "util/ModelManager.h"

namespace tarvek {

std::vector<AchievementVoPtr> AchievementModel::getList() {
  std::vector<AchievementVoPtr> out;
  auto* s = data_ ? data_->getSubData<AchievementData>() : nullptr;
  if (!s) return out;
  const rt::Value& rows = s->configInfo;
  int reached = 0;
  for (size_t i = 0; i < rows.length(); ++i) {
    const rt::Value row = rows[i];
    const rt::Value lang = ModelManager::getLangDetail(row["lang"]);
    auto vo = std::make_shared<AchievementVo>();
    vo->name = store::textOf(lang["name"]);
    vo->describe = store::textOf(lang["description"]);
    vo->icon = store::textOf(row["icon"]);
    vo->configId = row["configId"].toInt32();
    vo->isShowProgress = row["showProgress"].toBoolean();
    const int32_t target = row["checkUnit"]["count"].toInt32();
    const rt::Value record = store::find(s->getInfoDic, vo->configId);
    if (record.isObject()) {
      vo->numText = std::to_string(record["count"].toInt32()) + "/" + std::to_string(target);
      vo->enable = record["isSuccess"].toBoolean();
      reached += vo->enable ? 1 : 0;
    } else {
      // No record means no progress yet: a target of 5 gives "0/5", while a target of 0 or less
      // leaves the text empty.
      vo->numText = target > 0 ? "0/" + std::to_string(target) : "";
    }
    out.push_back(std::move(vo));
  }
  if (rows.length() > 0) totalNumText_ = std::to_string(reached) + "/" + std::to_string(rows.length());
  // Reached ids 7 and 5 with unreached id 3 come out as 5, 7, 3; equal ids keep their configured
  // order.
  std::stable_sort(out.begin(), out.end(), [](const AchievementVoPtr& a, const AchievementVoPtr& b) {
    if (a->enable != b->enable) return a->enable;
    return a->configId < b->configId;
  });
  return out;
}

}  // namespace tarvek
