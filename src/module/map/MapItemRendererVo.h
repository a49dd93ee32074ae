#pragma once
// One chapter row of the chapter map, also the header of its stage list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MapItemRendererVo : public rt::Native {
public:
  std::string name;
  /// The chapter's wire position (dungeonIndex); -1 when the configuration list does not hold it.
  int32_t chapterIndex = 0;
  /// Some stage of the chapter is invaded.
  bool isInvade = false;
  /// Star conditions passed in the whole chapter, and those its stages have in all.
  int32_t stars = 0;
  int32_t maxStars = 0;
  /// Per-star earnings times stars; 0 while invaded.
  int32_t earnings = 0;
  bool isActivate = false;
  int32_t configId = 0;
  std::vector<int32_t> stageIdList;
  /// The all-star reward's card; none when the first tier has no card.
  CardItemVoPtr allPassCardVo;
  /// The first tier's star level, 0 without a tier.
  int32_t allPassStarLevel = 0;
  bool allPass = false;
  bool allPassHasGet = false;
};

using MapItemRendererVoPtr = std::shared_ptr<MapItemRendererVo>;

}  // namespace tarvek
