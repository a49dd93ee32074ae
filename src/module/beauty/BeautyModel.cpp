/*
 * Answers from the shared stores at call time and keeps no copy, so a caller asks again after a
 * reply has changed them. A missing store reads as 0 or an empty list. getConfigBeauty also
 * writes: it resets the selected mark that the pager draws.
 */
#include "module/beauty/BeautyModel.h"

#include "data/BaseValueData.h"
#include "data/CardGroupData.h"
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
    // The loop runs to the end even after a match, so a mark left from another group is cleared.
    // With 11, 12 and 13 listed, 12 seated and lastId 13, the mark goes to 12 but 13 is returned.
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
    // The price length is tested here because the first price entry is read below without a check.
    if (row["associateModuleType"].toInt32() != kFlowerOffers || price.length() == 0) continue;
    auto vo = std::make_shared<BeautyBuyItemVo>();
    vo->configId = row["configId"].toInt32();
    vo->value = price[0]["amount"].toInt32();
    vo->valueText = ModelManager::getCoinName(price[0]["term"].toInt32()) + ":" + std::to_string(vo->value);
    out.push_back(vo);
  }
  return out;
}

std::vector<int32_t> BeautyModel::groupIds(int32_t group, const char* field) const {
  std::vector<int32_t> ids;
  auto* decks = data ? data->getSubData<CardGroupData>() : nullptr;
  if (!decks) return ids;
  const rt::Value groups = decks->troopGetInfo["groups"];
  // The negative test comes first, as the cast would turn -1 into a huge index.
  if (group < 0 || static_cast<size_t>(group) >= groups.length()) return ids;
  const rt::Value cells = groups[static_cast<size_t>(group)][field];
  // Cells of 0 or less are empty: 5, 0, 9 gives 5, 9, so positions here are not cell positions.
  for (size_t i = 0; i < cells.length(); ++i)
    if (cells[i].toNumber() > 0) ids.push_back(cells[i].toInt32());
  return ids;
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
