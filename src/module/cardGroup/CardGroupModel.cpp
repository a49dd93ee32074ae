/*
 * Reads the deck record for the overview and gives 0 for both answers when there is no data or no
 * record.
 */
#include "module/cardGroup/CardGroupModel.h"

#include "data/CardGroupData.h"
#include "data/StoreTables.h"
#include "util/ModelManager.h"

namespace tarvek {

int CardGroupModel::openGroupCount() const {
  auto* decks = data ? data->getSubData<CardGroupData>() : nullptr;
  if (!decks) return 0;
  const rt::Value opens = store::recordOf(decks->troopConfigInfo)["groupOpenLevels"];
  const double level = ModelManager::getHeroLevel();
  int count = 0;
  // A level equal to the entry counts as open: entries 1, 10 and 20 at hero level 10 give 2.
  for (size_t i = 0; i < opens.length(); ++i) count += opens[i].toNumber() <= level;
  return count;
}

int32_t CardGroupModel::currentGroup() const {
  auto* decks = data ? data->getSubData<CardGroupData>() : nullptr;
  return decks ? decks->getCurrentGroupIndex() : 0;
}

}  // namespace tarvek
