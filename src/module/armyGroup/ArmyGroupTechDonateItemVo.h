#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One tribute option: a fixed one donates its cost at a tap, a typed (gold) one an amount typed.
struct ArmyGroupTechDonateItemVo : rt::Native {
  std::string icon;
  /// The first two rewards, "+" amount and currency; "" when the option has fewer.
  std::string text1, text2;
  /// "消耗" with the cost.
  std::string text3;
  std::string btnLabel;
  int32_t id = 0;
  bool isFixed = true;
  int32_t currencyTerm = 0;
  /// The cost, and for a typed option the step of "+".
  int32_t currencyAmount = 0;
  /// What is left of today's cap in the cost's currency; never below 0.
  int32_t maxDonate = 0;
};

}  // namespace tarvek
