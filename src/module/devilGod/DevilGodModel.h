#pragma once
// The devil-god invasion as the stores hold it: the boss page's values, the rank and the trophies.
#include <memory>
#include <string>
#include <vector>

#include "module/devilGod/DevilGodRankVo.h"
#include "module/devilGod/DevilGodVo.h"
#include "module/devilGod/DevilWarTrophiesItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class DevilGodModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The boss page's values, the counters from the server clock now; defaults without a boss record.
  std::shared_ptr<DevilGodVo> getDevilGodVo() const;
  /// The rules text (HTML).
  std::string getConstruction() const;
  /// The rows of the last rank list and the player's own row; withRoles false gives the names alone (the role
  /// infos did not come). Null while no rank list is held.
  std::shared_ptr<DevilGodRankVo> getDevilGodRankVo(bool withRoles = true) const;
  /// Rank rewards, the last hit, then the exploit tiers.
  std::vector<DevilWarTrophiesItemVoPtr> getWarTrophiesList() const;
  /// The player's own exploit from the role infos; 0 when the player is not among them.
  int32_t getMyAchievement() const;
};

}  // namespace tarvek
