#pragma once
// The robber screen's model: the robber the facade builds from the robber store.
#include "module/robbersTurnUp/RobbersTurnUpVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class RobbersTurnUpModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The first robber of the list with the player's cool-down and the price settings.
  RobbersTurnUpVoPtr getRobbersTurnUpVo() const;
};

}  // namespace tarvek
