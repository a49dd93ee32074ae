/*
 * Narrows and orders item lists by choices kept as texts in numbered slots. deckAndStrengthSteps
 * reads slots 0 and 1 of the first set, and typeStarOrder reads slots 2 to 4 of whichever set it
 * is given. Each filter that applies builds a new list through keptItems, while one that does not
 * apply passes the same list on.
 */
#include "util/ItemSortState.h"

#include "module/constant/CardConstant.h"
#include "util/CardUtils.h"

namespace tarvek {

// The new list shares the item objects with the old one. Neither the list nor an entry may be
// null.
CardItemVoList keptItems(const CardItemVoList& list, const std::function<bool(const CardItemVo&)>& keep) {
  auto out = std::make_shared<CardItemVoArray>();
  for (const auto& vo : *list)
    if (keep(*vo)) out->push_back(vo);
  return out;
}

// sortArr2 starts as a copy of sortArr, so sortArr must stay declared before it in the class.
ItemSortState::ItemSortState(const std::string& allTypes, std::function<int(const std::string&)> typeOfName,
                             bool runeOrdersOnly)
    : sortArr{CardConstant::CARD_SHOW_NOQUEUE, CardConstant::CARD_SHOW_ALL, allTypes, CardConstant::CARD_ALL_STAR,
              CardConstant::CARD_SORT_TIME},
      sortArr2(sortArr),
      allTypes_(allTypes),
      typeOfName_(std::move(typeOfName)),
      runeOrdersOnly_(runeOrdersOnly) {}

// An index beyond the slots is ignored.
void ItemSortState::setSortState(size_t index, const std::string& value) {
  if (index < sortArr.size()) sortArr[index] = value;
}

void ItemSortState::setSortState2(size_t index, const std::string& value) {
  if (index < sortArr2.size()) sortArr2[index] = value;
}

void ItemSortState::setConfigedDic(ValueSet<int32_t> ids) { configedDic_ = std::move(ids); }

CardItemVoList ItemSortState::deckAndStrengthSteps(CardItemVoList list) const {
  // Until setConfigedDic has been called this filter is skipped; an empty set, by contrast,
  // filters out every item.
  if (sortArr[0] == CardConstant::CARD_SHOW_INQUEUE && configedDic_) {
    const auto& placed = *configedDic_;
    list = keptItems(list, [&placed](const CardItemVo& vo) { return placed.count(vo.sId) != 0; });
  }
  if (sortArr[1] == CardConstant::CARD_SHOW_NOSTRENGTH)
    list = keptItems(list, [](const CardItemVo& vo) { return vo.level <= 0 && vo.experience <= 0; });
  return list;
}

CardItemVoList ItemSortState::typeStarOrder(CardItemVoList list, const std::vector<std::string>& slots) const {
  // The slots are read unchecked, so the set needs at least five entries.
  const std::string& type = slots[2];
  if (!type.empty() && type != allTypes_) {
    int bit = typeOfName_(type);
    list = keptItems(list, [bit](const CardItemVo& vo) { return vo.cardType == bit; });
  }
  const std::string& stars = slots[3];
  if (!stars.empty() && stars != CardConstant::CARD_ALL_STAR) {
    int count = CardUtils::getStarNumByName(stars);
    list = keptItems(list, [count](const CardItemVo& vo) { return vo.stars == count; });
  }
  // Sorts the list it holds. If no filter applied, that is the caller's own list, whose order then
  // changes.
  CardUtils::sortByOrder(*list, slots[4], runeOrdersOnly_);
  return list;
}

}  // namespace tarvek
