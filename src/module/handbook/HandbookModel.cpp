/*
 * Passes the chosen countries or rune types straight to ModelManager and returns its lists
 * unchanged, keeping nothing between calls.
 */
#include "module/handbook/HandbookModel.h"

#include "util/ModelManager.h"

namespace tarvek {

CardItemVoList HandbookModel::getCardList(const std::vector<int32_t>& countries) const {
  return ModelManager::getHandbookCardList(countries);
}

CardItemVoList HandbookModel::getRuneList(const std::vector<int32_t>& runeTypes) const {
  return ModelManager::getHandbookRuneList(runeTypes);
}

}  // namespace tarvek
