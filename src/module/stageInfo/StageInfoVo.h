#pragma once
// The stage as its detail page shows it, built afresh from the campaign store at every drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/map/StageInfoItemRendererVo.h"

namespace tarvek {

class StageInfoVo {
public:
  int32_t configId = 0;
  std::string name;
  /// The stage picture (`iconBattle`).
  std::string icon;
  /// The stamina cost shown.
  int32_t musule = 0;
  int32_t chapterIndex = 0;
  int32_t chapterId = 0;
  int32_t stageIndex = 0;
  /// The highest passed condition; -1 when none is passed.
  int32_t clashIndex = -1;
  /// The last condition; -1 when the stage has none.
  int32_t maxClashIndex = -1;
  /// What the next battle fights for; empty when every condition is passed.
  std::string condition;
  /// Explores left today.
  int32_t wipeOutCount = 0;
  std::vector<StageInfoItemRendererVoPtr> list;
};

using StageInfoVoPtr = std::shared_ptr<StageInfoVo>;

}  // namespace tarvek
