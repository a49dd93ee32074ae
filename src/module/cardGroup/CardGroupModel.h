#pragma once
// The deck record as the overview reads it: the groups open at the hero level and the current group.
#include <cstdint>

#include "orvel/game/Model.h"

namespace tarvek {

class CardGroupModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// The entries of groupOpenLevels at or below the hero level.
  int openGroupCount() const;
  /// currentGroup of the deck record as stored.
  int32_t currentGroup() const;
};

}  // namespace tarvek
