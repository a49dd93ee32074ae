#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One report of the strategy page: who beat the stage and where the report sits in the 720 list.
struct FightStrategyItemVo {
  std::string name;
  int32_t level = 0;
  int32_t stars = 0;
  std::string asset;
  int32_t recordIndex = 0;
  int32_t chapterIndex = 0;
  int32_t stageIndex = 0;

  rt::Value toValue() const;
  static FightStrategyItemVo from(const rt::Value& v);
};

}  // namespace tarvek
