#pragma once
// Numbers written as Chinese digit numerals, whole numbers taken safely from replies, and zero-padded parts
// of clock and date texts.
#include <cstdint>
#include <string>

namespace tarvek {

class NumUtils {
public:
  /// Each decimal digit as its numeral, without place values (10 gives 一零); a minus sign counts as 0.
  static std::string getNumText(int n);
  /// A number read from a reply cut toward zero: a missing field (NaN) or an infinity gives 0, and a value past
  /// the range of int64 the nearest end, so no cast of an unchecked double is ever undefined.
  static int64_t wholeNumber(double v);
};

/// The last two characters of "0" and the number: 7 → 07, 23 → 23, 123 → 23.
std::string twoDigits(int64_t part);

}  // namespace tarvek
