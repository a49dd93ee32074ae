#pragma once
#include <cstdint>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

/// One goods cell of the corps shop: a card or rune known from configuration and its price.
struct ArmyGroupShopItemVo : rt::Native {
  CardItemVoPtr cardItemVo;
  /// The price with its currency; "" when the goods have none.
  std::string cost;
  /// The goods id sent with the exchange.
  int32_t configId = 0;
};

}  // namespace tarvek
