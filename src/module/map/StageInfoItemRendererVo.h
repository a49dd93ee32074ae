#pragma once
// One star condition of a stage: a lit or dark star in a stage row, a condition row in the stage detail.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class StageInfoItemRendererVo : public rt::Native {
public:
  /// The condition's index in its stage (0, 1, 2); it also picks the flag picture.
  int32_t type = 0;
  std::string describe;
  /// The condition is passed.
  bool isDone = false;
  /// The condition carries a treasure chest.
  bool hasBox = false;
  /// Stamina a battle of this condition costs.
  int32_t musule = 0;
};

using StageInfoItemRendererVoPtr = std::shared_ptr<StageInfoItemRendererVo>;

}  // namespace tarvek
