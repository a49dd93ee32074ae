/*
 * Looks a feature up in the hero data's level-open table and reads single columns from its row.
 */
#include "module/unlock/UnlockModel.h"

#include "data/HeroData.h"

namespace tarvek {

namespace {
// Gives an empty value when the hero data or the row is absent, so the callers fall back to 0 or
// empty text.
rt::Value levelOpenRow(orvel::IData* data, int type) {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? store::find(hero->levelOpenDic, type) : rt::Value();
}
}  // namespace

int UnlockModel::getUnLockLevel(int type) const { return levelOpenRow(data, type)["level"].toInt32(); }

std::string UnlockModel::getUnLockAlert(int type) const {
  rt::Value text = levelOpenRow(data, type)["describe"];
  return text.isNullish() ? std::string() : text.toString();
}

int UnlockModel::heroLevel() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->level : 0;
}

}  // namespace tarvek
