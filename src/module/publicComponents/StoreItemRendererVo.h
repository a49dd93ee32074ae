#pragma once
// One card pack of the shop list, with its free-purchase countdown.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class StoreItemRendererVo : public rt::Native {
public:
  std::string icon;
  std::string name;
  std::string time_data;
  /// Currency term of the price.
  int32_t valueType = 0;
  int32_t value = 0;
  /// Instruction text; no instruction button without it.
  std::string detail;
  std::string describe;
  /// Shown when the server refuses a purchase over the sale limit.
  std::string alert;
  /// Seconds to the free purchase: below 0 none, 0 ready now.
  int32_t leftTime = 0;
  /// The sale limit is 10 or less: one buy button instead of buy-1 and buy-10.
  bool isMaxTen = false;
};

using StoreItemRendererVoPtr = std::shared_ptr<StoreItemRendererVo>;

}  // namespace tarvek
