#include "module/cardChoose/CardChooseModel.h"

namespace tarvek {

CardItemVoList CardChooseModel::items(bool runes, const ModelManager::CardFilter& filter) const {
  CardItemVoList list = runes ? ModelManager::getAllRunes(filter, false) : ModelManager::getAllCards(filter, false);
  return list ? list : std::make_shared<CardItemVoArray>();
}

ValueSet<int32_t> CardChooseModel::placedIds(bool runes) const {
  return runes ? ModelManager::getConfigedRuneDic() : ModelManager::getConfigedCardDic();
}

}  // namespace tarvek
