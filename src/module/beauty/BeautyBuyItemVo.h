#pragma once
// One flower offer of the beauty screen: the exchange row sent with 502 and what it costs.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class BeautyBuyItemVo : public rt::Native {
public:
  int32_t configId = 0;
  /// The amount paid.
  int32_t value = 0;
  /// The currency name, ":" and the amount.
  std::string valueText;
};

using BeautyBuyItemVoPtr = std::shared_ptr<BeautyBuyItemVo>;

}  // namespace tarvek
