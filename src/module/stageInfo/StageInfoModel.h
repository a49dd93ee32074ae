#pragma once
// The stage detail's model: the stage as the detail shows it, and the counts of the explore window. Every
// read goes to the stores afresh.
#include <cstdint>
#include <optional>
#include <vector>

#include "module/stageInfo/StageInfoVo.h"
#include "module/stageInfo/StageInfoWipeOutVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class StageInfoModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The stage's detail; null when the stage has no open progress entry or no configuration row.
  StageInfoVoPtr getCurrentStageInfoVo(int32_t chapterId, int32_t stageId) const;
  /// The five kinds of reward exploring can bring, the same for every stage.
  static std::vector<StageInfoWipeOutVoPtr> getWipeOutList();
  /// The daily explore maximum of the campaign globals; absent without one.
  std::optional<int32_t> getMaxExploreCount() const;
  /// Sweep tickets held.
  int32_t getTicketCount() const;
};

}  // namespace tarvek
