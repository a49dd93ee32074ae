#include "module/configCardGroup/ConfigCardGroupModel.h"

#include "data/HeroData.h"

namespace tarvek {

int32_t ConfigCardGroupModel::heroLevel() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->level : 0;
}

int32_t ConfigCardGroupModel::heroMaxCost() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->maxCost() : 0;
}

}  // namespace tarvek
