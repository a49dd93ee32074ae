#pragma once
// What the picker reads of the stores: the owned cards or runes and the ids placed in any deck group.
#include <cstdint>
#include <vector>

#include "funComponents/item/LItemVo.h"
#include "module/publicComponents/CardItemVo.h"
#include "orvel/game/Model.h"
#include "util/ModelManager.h"

namespace tarvek {

class CardChooseModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// The owned items that pass the filter, the current deck's marking off.
  CardItemVoList items(bool runes, const ModelManager::CardFilter& filter) const;
  ValueSet<int32_t> placedIds(bool runes) const;
  /// Select-all over every record of the list: ticked, the items within the bounds are selected too;
  /// unticked, every item is unselected. The chosen ids gain the selected items and lose the others.
  static void selectAll(const std::vector<ulvar::LItemVoPtr>& records, bool ticked, std::vector<int32_t>& chosen);
};

}  // namespace tarvek
