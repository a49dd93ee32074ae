#pragma once
// One stage cell of a chapter's stage list.
#include <memory>
#include <string>
#include <vector>

#include "module/map/StageInfoItemRendererVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MapStageItemRendererVo : public rt::Native {
public:
  bool enable = false;
  bool isHideStage = false;
  /// Stage picture path.
  std::string asset;
  bool isInvade = false;
  /// One entry per star condition, in order.
  std::vector<StageInfoItemRendererVoPtr> starList;
  std::string name;
};

using MapStageItemRendererVoPtr = std::shared_ptr<MapStageItemRendererVo>;

}  // namespace tarvek
