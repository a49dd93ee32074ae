#pragma once
// The robber shown after it appeared.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class RobbersTurnUpVo : public rt::Native {
public:
  int32_t id = 0;
  std::string finderName;
  std::string name;
  int32_t level = 0;
  int32_t fightValue = 0;
  int32_t fightMaxValue = 0;
  int32_t state = 0;
  /// Seconds until it escapes; 0 or below means no robber to show.
  double escapeTime = 0;
  /// Seconds of the kill cool-down left.
  double leftTime = 0;
  int32_t costValue = 0;
  int32_t costTime = 0;
  /// Left empty: the screen keeps its fixed figure.
  std::string asset;
};

using RobbersTurnUpVoPtr = std::shared_ptr<RobbersTurnUpVo>;

}  // namespace tarvek
