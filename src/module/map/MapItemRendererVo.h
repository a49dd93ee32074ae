#pragma once
// One chapter row of the chapter map.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class MapItemRendererVo : public rt::Native {
public:
  std::string name;
  /// Stars won in the chapter.
  int32_t stars = 0;
  int32_t maxStars = 0;
  int32_t earnings = 0;
  bool isInvade = false;
  bool isActivate = false;
};

using MapItemRendererVoPtr = std::shared_ptr<MapItemRendererVo>;

}  // namespace tarvek
