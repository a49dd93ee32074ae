#pragma once
// One robber of the arrest warrants.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class OrderForArrestItemRendererVo : public rt::Native {
public:
  int32_t id = 0;
  std::string finderName;
  std::string name;
  int32_t level = 0;
  int32_t fightValue = 0;
  int32_t fightMaxValue = 0;
  /// 1 at large, 2 caught, 3 escaped.
  int32_t capturedState = 0;
  /// Who dealt the last blow; empty when no one has.
  std::string lastFightName;
  int32_t round = 0;
  /// Seconds until it escapes, at the filling.
  int32_t escapeTime = 0;
  std::string icon;
};

using OrderForArrestItemRendererVoPtr = std::shared_ptr<OrderForArrestItemRendererVo>;

}  // namespace tarvek
