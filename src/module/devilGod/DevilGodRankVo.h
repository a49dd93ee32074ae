#pragma once
// The rank page: the top rows in the order of the rank list, and the player's own row.
#include <vector>

#include "module/devilGod/DevilRankItemVo.h"

namespace tarvek {

class DevilGodRankVo {
public:
  std::vector<DevilRankItemVoPtr> rankList;
  DevilRankItemVoPtr myRank;
};

}  // namespace tarvek
