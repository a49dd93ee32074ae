#include "module/beauty/BeautyItemVo.h"

#include "data/StoreTables.h"
#include "util/ModelManager.h"

namespace tarvek {

std::string BeautyItemVo::assetSmall() const { return store::textOf(ModelManager::getModel(modelId)["iconSmall"]); }

// The home page and the deck overview show her half-length picture: the model's medium icon.
std::string BeautyItemVo::assetMiddle() const { return store::textOf(ModelManager::getModel(modelId)["iconMedium"]); }

std::string BeautyItemVo::assetBig() const { return store::textOf(ModelManager::getModel(modelId)["iconBig"]); }

std::vector<BeautySkillVoPtr> BeautyItemVo::skillArr() const { return ModelManager::getBeautySkillList(configId, level); }

}  // namespace tarvek
