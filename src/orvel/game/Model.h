#pragma once
#include "orvel/core/interfaces/IData.h"

namespace orvel {

/// Base of every feature model; it reads stores through data.
class Model {
public:
  explicit Model(IData* gameData) : data(gameData) {}
  virtual ~Model() = default;

protected:
  IData* data;
};

}  // namespace orvel
