/*
 * Resolves a view object's pictures and name from its model and configuration ids when they are
 * read, keeping the small icon and the name after the first non-empty result.
 */
#include "module/publicComponents/CardItemRendererVo.h"

#include "data/StoreTables.h"
#include "module/publicComponents/CardItemVo.h"
#include "util/ModelManager.h"

namespace tarvek {

void CardItemRendererVo::setParentArray(const CardItemVoList& list) { parentArray_.set(list, this); }

std::string CardItemRendererVo::icon() const {
  // The model is looked up on each read, before the kept path, so clearing modelId also hides an
  // icon already found.
  rt::Value model = ModelManager::getModel(modelId);
  if (model.isNullish()) return "";
  if (icon_.empty()) icon_ = store::textOf(model["iconSmall"]);
  return icon_;
}

std::string CardItemRendererVo::name() const {
  // Once kept, the name no longer follows changes to configId or isCard; setName with an empty
  // string makes the next read look it up again.
  if (name_.empty()) name_ = isCard ? ModelManager::getCardItemName(configId) : ModelManager::getRuneItemName(configId);
  return name_;
}

std::string CardItemRendererVo::bigAsset() const { return store::textOf(ModelManager::getModel(modelId)["iconMedium"]); }

std::string CardItemRendererVo::asset() const { return store::textOf(ModelManager::getModel(modelId)["iconBig"]); }

}  // namespace tarvek
