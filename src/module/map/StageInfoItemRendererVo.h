#pragma once
// One star condition of a stage.
#include <memory>

#include "runtime/core/Value.h"

namespace tarvek {

class StageInfoItemRendererVo : public rt::Native {
public:
  /// The condition is met.
  bool isDone = false;
};

using StageInfoItemRendererVoPtr = std::shared_ptr<StageInfoItemRendererVo>;

}  // namespace tarvek
