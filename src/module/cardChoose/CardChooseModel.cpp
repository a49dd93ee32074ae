/*
 * Fetches the owned cards or runes for the picker from ModelManager and turns a select-all tick
 * into record marks and chosen ids.
 */
#include "module/cardChoose/CardChooseModel.h"

#include <algorithm>
#include <unordered_set>

#include "module/cardChoose/CardChooseConfig.h"

namespace tarvek {

CardItemVoList CardChooseModel::items(bool runes, const ModelManager::CardFilter& filter) const {
  CardItemVoList list = runes ? ModelManager::getAllRunes(filter, false) : ModelManager::getAllCards(filter, false);
  // A null list from the store becomes an empty one, so callers can loop over the result
  // unchecked.
  return list ? list : std::make_shared<CardItemVoArray>();
}

ValueSet<int32_t> CardChooseModel::placedIds(bool runes) const {
  return runes ? ModelManager::getConfigedRuneDic() : ModelManager::getConfigedCardDic();
}

void CardChooseModel::selectAll(const std::vector<ulvar::LItemVoPtr>& records, bool ticked, std::vector<int32_t>& chosen) {
  using Config = CardChooseConfig;
  std::unordered_set<int32_t> selected, unselected;
  for (const auto& r : records) {
    auto vo = r ? r->data.as<CardItemVo>() : nullptr;
    if (!vo) continue;
    // Ticking leaves records that are already selected alone, even beyond the bounds; only the
    // others are tested.
    if (!ticked) r->selected = false;
    else if (!r->selected)
      r->selected = vo->cost <= Config::kMaxCost && vo->stars <= Config::kMaxStars && vo->level < Config::kLevelBelow;
    (r->selected ? selected : unselected).insert(vo->sId);
  }
  // One pass each way: the set keeps its order, then the new ids follow in list order.
  chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [&](int32_t id) { return unselected.count(id) != 0; }),
               chosen.end());
  // Chosen ids that are not in the list stay: with 7 and 3 chosen and 3 and 5 listed, ticking that
  // selects both gives 7, 3, 5, and unticking gives 7.
  std::unordered_set<int32_t> kept(chosen.begin(), chosen.end());
  for (const auto& r : records)
    if (auto vo = r ? r->data.as<CardItemVo>() : nullptr; vo && r->selected && kept.insert(vo->sId).second)
      chosen.push_back(vo->sId);
}

}  // namespace tarvek
