/*
 * Spells integers digit by digit, pads clock and date parts, and turns doubles into int64 through
 * range checks, with no state kept between calls.
 */
#include "util/NumUtils.h"

#include <cmath>
#include <limits>

namespace tarvek {

std::string NumUtils::getNumText(int n) {
  static const char* const numerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string out;
  for (char c : std::to_string(n)) out += numerals[c >= '0' && c <= '9' ? c - '0' : 0];
  return out;
}

std::string twoDigits(int64_t part) {
  std::string s = "0" + std::to_string(part);
  return s.substr(s.size() - 2);
}

int64_t NumUtils::wholeNumber(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  // 2^63 is exact as a double; anything from there on is out of range.
  if (t >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  // -2^63 itself fits in an int64, so this test is strict while the upper one includes its bound.
  if (t < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}

}  // namespace tarvek
