#pragma once
// The deck record as the overview reads it: the hero level, the groups open at it and the current group.
#include <cstdint>

#include "orvel/game/Model.h"

namespace tarvek {

class CardGroupModel : public orvel::Model {
public:
  using orvel::Model::Model;
  int32_t heroLevel() const;
  /// The entries of groupOpenLevels at or below the hero level.
  int openGroupCount() const;
  /// currentGroup of the deck record as stored.
  int32_t currentGroup() const;
};

}  // namespace tarvek
