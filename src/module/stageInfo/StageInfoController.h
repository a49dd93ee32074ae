#pragma once
#include <cstdint>
#include <string>

#include "container/ModuleController.h"
#include "module/map/MapStageItemRendererVo.h"
#include "runtime/core/Trace.h"

namespace tarvek {

/// The stage detail.
class StageInfoController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Opens the detail of the stage row of the chapter.
  virtual void showWindow(int32_t chapterId, const MapStageItemRendererVoPtr& stage) {
    rt::trace("stage info: the stage detail is not built yet (chapter " + std::to_string(chapterId) + ", stage " +
              std::to_string(stage ? stage->configId : 0) + ")");
  }
};

}  // namespace tarvek
