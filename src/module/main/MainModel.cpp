/*
 * Answers the main window's questions from the stores at the moment of asking and keeps no copy,
 * so a store refreshed between two calls changes the answer.
 */
#include "module/main/MainModel.h"

#include "data/BaseValueData.h"
#include "data/CardGroupData.h"
#include "data/HeroData.h"
#include "util/ModelManager.h"

namespace tarvek {

HeroData* MainModel::hero() const { return data->getSubData<HeroData>(); }

BaseValueData* MainModel::baseValues() const { return data->getSubData<BaseValueData>(); }

int32_t MainModel::maxMuscle() const {
  auto vip = ModelManager::getVipCurrentLevelVo();
  return hero()->physicalStrengthTopLimit + (vip ? vip->maxMusselTopLimit : 0);
}

int32_t MainModel::priorityCardCount(int32_t heroLevel) const {
  return data->getSubData<CardGroupData>()->getPriorityCardCount(heroLevel);
}

rt::Value MainModel::muscleCost() const {
  const rt::Value list = hero()->heroConfig["buyPhysicalStrengthConsumes"];
  const size_t n = list.isArray() ? list.length() : 0;
  if (n == 0) return rt::Value();
  // With 2 purchases already made this is 3, so the entry whose count is 3 sets the price.
  const int32_t wanted = hero()->boughtPhysicalStrengthCount + 1;
  for (size_t i = 0; i < n; ++i) {
    const rt::Value entry = list[i];
    const rt::Value consumes = entry["consumes"];
    if (entry["count"].toInt32() == wanted && consumes.isArray() && consumes.length() > 0) return consumes[size_t(0)];
  }
  // Reached past the listed counts, or when the matching entry has no costs: with counts 1 to 3
  // and 5 bought, 6 is wanted and the third entry answers.
  return list[n - 1]["consumes"][size_t(0)];
}

int32_t MainModel::muscleUnit() const { return hero()->heroConfig["buyPhysicalStrengthUnit"].toInt32(); }

}  // namespace tarvek
