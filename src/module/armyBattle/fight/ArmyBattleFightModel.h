#pragma once
#include <cstdint>

#include "orvel/game/Model.h"

namespace tarvek {

class ArmyBattleData;

/// The battlefield's view of the territory-war store.
class ArmyBattleFightModel : public orvel::Model {
public:
  using orvel::Model::Model;

  const ArmyBattleData* store() const;
  /// The minute of the day the territory's battlefield opens; 0 when not known.
  int32_t openMinute(int32_t configId) const;
  /// Seconds from a battlefield's opening to its battle.
  int32_t prepareFightDuration() const;
};

}  // namespace tarvek
