#pragma once
// Numbers written as Chinese digit numerals.
#include <string>

namespace tarvek {

class NumUtils {
public:
  /// Each decimal digit as its numeral, without place values (10 gives 一零); a minus sign counts as 0.
  static std::string getNumText(int n);
};

}  // namespace tarvek
