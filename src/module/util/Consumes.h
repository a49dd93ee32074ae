#pragma once
// Lists of {term, amount}: the price of the n-th purchase of a day from a list of tiers {count, consumes} (the
// first entry of the first tier whose count is n and whose consumes is not empty, else the first entry of the
// last tier's), and the amount of a term that a list grants.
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

/// The amount of the first entry of the term; -1 when the list has none.
inline int32_t termAmount(const rt::Value& consumes, int32_t term) {
  for (size_t i = 0; consumes.isArray() && i < consumes.length(); ++i)
    if (consumes[i]["term"].toInt32() == term) return consumes[i]["amount"].toInt32();
  return -1;
}

}  // namespace tarvek
