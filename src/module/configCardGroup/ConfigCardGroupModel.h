#pragma once
// What the deck editor reads of the stores: the group it edits, the hero's cost limit and its entries.
#include <cstdint>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class ConfigCardGroupModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// The group being edited (0-3).
  int32_t selectedGroupIndex = 0;
  /// maxCost of the hero at its level.
  int32_t heroMaxCost() const;
  /// The carousel's entries: every owned card (or rune) through filter set 2, each selected exactly when its
  /// instance id is among inSlots, all paging through the list itself.
  CardItemVoList filteredItems(bool cards, const std::vector<int32_t>& inSlots) const;
};

}  // namespace tarvek
