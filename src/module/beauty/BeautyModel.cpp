#include "module/beauty/BeautyModel.h"

#include "data/BaseValueData.h"
#include "data/RankFightData.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {
constexpr int32_t kFlowerOffers = 2;
}

BeautyItemVoPtr BeautyModel::getConfigBeauty(int32_t group, int32_t lastId) const {
  BeautyItemVoList list = ModelManager::getAllBeautyList();
  if (!list || list->empty()) return nullptr;
  const int32_t seated = ModelManager::getCurrentBeautyId(group);
  BeautyItemVoPtr marked, last;
  for (const auto& vo : *list) {
    vo->selected = seated > 0 && vo->configId == seated;
    if (vo->selected && !marked) marked = vo;
    if (lastId > 0 && vo->configId == lastId) last = vo;
  }
  // A refused beauty no longer listed falls back like no refusal at all.
  if (lastId > 0 && !last) rt::trace("beauty: the refused beauty " + std::to_string(lastId) + " is not listed");
  if (last) return last;
  return marked ? marked : list->front();
}

std::vector<BeautyBuyItemVoPtr> BeautyModel::buyItems() const {
  std::vector<BeautyBuyItemVoPtr> out;
  auto* arena = data ? data->getSubData<RankFightData>() : nullptr;
  if (!arena) return out;
  const rt::Value rows = arena->exchangeConfigInfo;
  for (size_t i = 0; i < rows.length(); ++i) {
    const rt::Value row = rows[i];
    const rt::Value price = row["sourceConsumes"];
    if (row["associateModuleType"].toInt32() != kFlowerOffers || price.length() == 0) continue;
    auto vo = std::make_shared<BeautyBuyItemVo>();
    vo->configId = row["configId"].toInt32();
    vo->value = price[0]["amount"].toInt32();
    vo->valueText = ModelManager::getCoinName(price[0]["term"].toInt32()) + ":" + std::to_string(vo->value);
    out.push_back(vo);
  }
  return out;
}

int32_t BeautyModel::flowers() const {
  auto* v = data ? data->getSubData<BaseValueData>() : nullptr;
  return v ? v->flower : 0;
}

int32_t BeautyModel::crystals() const {
  auto* v = data ? data->getSubData<BaseValueData>() : nullptr;
  return v ? v->diamond : 0;
}

}  // namespace tarvek
