#pragma once
// Switchable diagnostic lines.
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace tarvek {

class TraceManager {
public:
  /// Off at start; nothing in the client turns it on.
  static inline bool isAbleTrace = false;

  /// One line of every value's text followed by a blank, written only while isAbleTrace is on.
  static void goTrace(const std::vector<rt::Value>& values);
  template <class... A>
  static void goTrace(const A&... values) {
    if (isAbleTrace) goTrace(std::vector<rt::Value>{rt::Value(values)...});
  }
};

}  // namespace tarvek
