#include "module/cardGroup/CardGroupModel.h"

#include "data/CardGroupData.h"
#include "data/HeroData.h"
#include "data/StoreTables.h"

namespace tarvek {

int32_t CardGroupModel::heroLevel() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->level : 0;
}

int CardGroupModel::openGroupCount() const {
  auto* decks = data ? data->getSubData<CardGroupData>() : nullptr;
  if (!decks) return 0;
  const rt::Value opens = store::recordOf(decks->troopConfigInfo)["groupOpenLevels"];
  const double level = heroLevel();
  int count = 0;
  for (size_t i = 0; i < opens.length(); ++i) count += opens[i].toNumber() <= level;
  return count;
}

int32_t CardGroupModel::currentGroup() const {
  auto* decks = data ? data->getSubData<CardGroupData>() : nullptr;
  return decks ? decks->getCurrentGroupIndex() : 0;
}

}  // namespace tarvek
