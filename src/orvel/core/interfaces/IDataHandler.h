#pragma once
#include "runtime/core/Value.h"

namespace orvel {

/// Receives one reply; param holds the reply's ResponseContent.
class IDataHandler {
public:
  virtual ~IDataHandler() = default;
  virtual void handleData(int code, const rt::Value& param) = 0;
};

}  // namespace orvel
