#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace tarvek {

/// A shown value cut toward zero; a value not given yet (NaN) shows 0, and nothing out of range is converted.
inline std::string wholeText(double v) {
  if (!std::isfinite(v)) return "0";
  const double t = std::trunc(v);
  if (std::fabs(t) >= 9.2e18) return std::to_string(t < 0 ? INT64_MIN : INT64_MAX);
  return std::to_string(static_cast<int64_t>(t));
}

}  // namespace tarvek
