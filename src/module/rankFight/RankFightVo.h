#pragma once
// What the arena page shows.
#include <cstdint>
#include <memory>
#include <vector>

#include "module/rankFight/RankFightAwardItemVo.h"
#include "module/rankFight/RankFightItemVo.h"

namespace tarvek {

struct RankFightVo {
  /// 0 or below: unranked.
  int32_t currentRank = 0;
  int32_t accumulate = 0;
  int32_t leftTimes = 0;
  /// Whole seconds of fail cool-down left.
  int32_t cdTime = 0;
  std::vector<RankFightAwardItemVoPtr> awardList;
  std::vector<RankFightItemVoPtr> rankList;
  int32_t pageIndex = 0;
};

using RankFightVoPtr = std::shared_ptr<RankFightVo>;

}  // namespace tarvek
