#pragma once
// The arrest-warrant page: the robbers, the kill cool-down and its price.
#include <cstdint>
#include <vector>

#include "module/orderForArrest/OrderForArrestItemRendererVo.h"

namespace tarvek {

class OrderForArrestVo {
public:
  std::vector<OrderForArrestItemRendererVoPtr> thievesList;
  /// Kill cool-down seconds left at the filling.
  int32_t leftTime = 0;
  int32_t costTime = 0;
  int32_t costValue = 0;
};

}  // namespace tarvek
