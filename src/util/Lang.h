#pragma once
// Numbered placeholders in message texts.
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace tarvek {

class Lang {
public:
  /// Fills "$<1>", "$<2>", ... in turn with the values' texts; only the first occurrence of each is filled,
  /// a placeholder without a value stays, surplus values are ignored.
  static std::string sprintf(std::string format, const std::vector<rt::Value>& values);

  template <class... A>
  static std::string sprintf(std::string format, const A&... values) {
    return sprintf(std::move(format), std::vector<rt::Value>{rt::Value(values)...});
  }
};

}  // namespace tarvek
