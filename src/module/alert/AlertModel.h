#pragma once
// What the alert module reads of the stores.
#include <vector>

#include "module/achievement/AchievementVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class AlertModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// One reached achievement per id the store knows, in the order of the ids; unknown ids are skipped.
  std::vector<AchievementVoPtr> getAchievementList(const rt::Value& configIds) const;
};

}  // namespace tarvek
