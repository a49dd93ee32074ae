#pragma once
// One stage cell of a chapter's stage list, also handed to the stage detail.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/map/StageInfoItemRendererVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MapStageItemRendererVo : public rt::Native {
public:
  int32_t configId = 0;
  std::string name;
  /// Stage picture path.
  std::string asset;
  /// Conditions passed.
  int32_t stars = 0;
  bool isInvade = false;
  bool isHideStage = false;
  /// Explores left today.
  int32_t wipeOutCount = 0;
  bool enable = false;
  /// One entry per condition flag of the progress, in order.
  std::vector<StageInfoItemRendererVoPtr> starList;
  /// The wire position (dungeonIndex, battleIndex); -1 when the configuration gives the stage none.
  int32_t chapterIndex = 0;
  int32_t stageIndex = 0;
};

using MapStageItemRendererVoPtr = std::shared_ptr<MapStageItemRendererVo>;

}  // namespace tarvek
