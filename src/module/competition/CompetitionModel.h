#pragma once
#include "orvel/game/Model.h"

namespace tarvek {

/// The hub reads no store: its model has no queries.
class CompetitionModel : public orvel::Model {
public:
  using orvel::Model::Model;
};

}  // namespace tarvek
