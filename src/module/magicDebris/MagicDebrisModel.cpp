/*
 * Looks up a fragment's entry in the store and turns it into the tip's text.
 */
#include "module/magicDebris/MagicDebrisModel.h"

#include "data/MagicDebrisData.h"
#include "module/magicDebris/MagicDebrisConfig.h"
#include "util/Lang.h"
#include "util/ModelManager.h"

namespace tarvek {

MagicDebrisData* MagicDebrisModel::magicDebrisData() const { return ModelManager::store<MagicDebrisData>(); }

std::optional<rt::Value> MagicDebrisModel::entryOf(int index) const {
  MagicDebrisData* store = magicDebrisData();
  // The index is checked for being negative before the cast, which would turn -1 into a huge
  // number. Each failed check gives the same answer as a missing entry.
  if (!store || index < 0 || index >= MagicDebrisConfig::kFragments || !store->infos.isArray() ||
      static_cast<size_t>(index) >= store->infos.length())
    return std::nullopt;
  rt::Value entry = store->infos[static_cast<size_t>(index)];
  if (!entry.isObject()) return std::nullopt;
  return entry;
}

std::string MagicDebrisModel::sourceOf(int32_t type) {
  switch (type) {
    case 2: return MagicDebrisConfig::GET_TIP_FROM_1;
    case 3: return MagicDebrisConfig::GET_TIP_FROM_2;
    case 4: return MagicDebrisConfig::GET_TIP_FROM_3;
    default: return "";
  }
}

std::string MagicDebrisModel::tipOf(int index, const rt::Value& entry) {
  const bool owned = entry["active"].toBoolean();
  // The shown number starts at 1: index 0 with type 3 and active true names fragment 1, the tower
  // chest as its source and the owned text.
  return Lang::sprintf(MagicDebrisConfig::GET_TIP, index + 1, sourceOf(entry["type"].toInt32()),
                       std::string(owned ? MagicDebrisConfig::GET_TIP_STATE_GET : MagicDebrisConfig::GET_TIP_STATE_NOT_GET));
}

}  // namespace tarvek
