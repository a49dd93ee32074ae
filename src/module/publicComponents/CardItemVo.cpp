/*
 * Builds the skill rows of a card or a rune by choosing the matching ModelManager lookup from
 * isCard, so that flag must be set before either list is read.
 */
#include "module/publicComponents/CardItemVo.h"

#include "util/ModelManager.h"

namespace tarvek {

std::vector<NameIconItemRendererVoPtr> CardItemVo::skillList() const {
  return isCard ? ModelManager::getSkillList(configId, level) : ModelManager::getRuneSkillList(configId, level);
}

std::vector<TitleDescribeItemRendererVoPtr> CardItemVo::skillDescribeList() const {
  return isCard ? ModelManager::getSkillDescribeList(this) : ModelManager::getRuneSkillDescribeList(this);
}

}  // namespace tarvek
