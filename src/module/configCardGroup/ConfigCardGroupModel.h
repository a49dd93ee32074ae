#pragma once
// What the deck editor reads of the stores: the group it edits, the hero's level and cost limit.
#include <cstdint>

#include "orvel/game/Model.h"

namespace tarvek {

class ConfigCardGroupModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// The group being edited (0-3).
  int32_t selectedGroupIndex = 0;
  int32_t heroLevel() const;
  /// maxCost of the hero at its level.
  int32_t heroMaxCost() const;
};

}  // namespace tarvek
