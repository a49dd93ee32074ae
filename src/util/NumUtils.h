#pragma once
// Numbers written as Chinese digit numerals, and zero-padded parts of clock and date texts.
#include <cstdint>
#include <string>

namespace tarvek {

class NumUtils {
public:
  /// Each decimal digit as its numeral, without place values (10 gives 一零); a minus sign counts as 0.
  static std::string getNumText(int n);
};

/// The last two characters of "0" and the number: 7 → 07, 23 → 23, 123 → 23.
std::string twoDigits(int64_t part);

}  // namespace tarvek
