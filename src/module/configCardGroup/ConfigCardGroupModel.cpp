/*
 * Gives the deck editor the hero's cost limit and the owned cards or runes, sorted and filtered,
 * with their selection marks taken from the slots on screen.
 */
#include "module/configCardGroup/ConfigCardGroupModel.h"

#include <algorithm>

#include "data/HeroData.h"
#include "util/CardUtils.h"
#include "util/ModelManager.h"
#include "util/RuneUtils.h"

namespace tarvek {

int32_t ConfigCardGroupModel::heroMaxCost() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->maxCost() : 0;
}

CardItemVoList ConfigCardGroupModel::filteredItems(bool cards, const std::vector<int32_t>& inSlots) const {
  CardItemVoList list;
  if (cards) {
    list = ModelManager::getAllCards({}, false);
    ModelManager::setCardsSelected(list, selectedGroupIndex);
    list = CardUtils::instance().getItemsBySortAndSelect2(list);
  } else {
    list = ModelManager::getAllRunes({}, false);
    ModelManager::setRunesSelected(list, selectedGroupIndex);
    list = RuneUtils::instance().getItemsBySortAndSelect2(list);
  }
  // An empty list replaces a null one, so the loop below and the caller can walk the result.
  if (!list) list = std::make_shared<CardItemVoArray>();
  // Selected is what sits in the slots now, unsaved edits included.
  for (const auto& vo : *list) {
    // Overwrites the marks made from the stored group above.
    vo->selected = std::find(inSlots.begin(), inSlots.end(), vo->sId) != inSlots.end();
    vo->setParentArray(list);
  }
  return list;
}

}  // namespace tarvek
