#pragma once
// The reward pop-ups' access to the battle-result store.
#include "data/FightData.h"
#include "orvel/game/Model.h"

namespace tarvek {

class RewardsModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// Null without a store registry.
  FightData* fightData() const { return data ? data->getSubData<FightData>() : nullptr; }
};

}  // namespace tarvek
