#pragma once
// The price of the n-th purchase of a day from a list of tiers {count, consumes}: the first entry of the
// first tier whose count is n and whose consumes is not empty, else the first entry of the last tier's.
#include <cstdint>

#include "runtime/core/Value.h"

namespace tarvek {

/// The price {term, amount} of the purchase after `bought`; undefined when the tiers give none.
inline rt::Value tierPrice(const rt::Value& tiers, int32_t bought) {
  if (!tiers.isArray() || tiers.length() == 0) return rt::Value();
  for (size_t i = 0; i < tiers.length(); ++i) {
    const rt::Value consumes = tiers[i]["consumes"];
    if (tiers[i]["count"].toInt32() == bought + 1 && consumes.isArray() && consumes.length() > 0) return consumes[0];
  }
  const rt::Value last = tiers[tiers.length() - 1]["consumes"];
  return last.isArray() && last.length() > 0 ? last[0] : rt::Value();
}

}  // namespace tarvek
