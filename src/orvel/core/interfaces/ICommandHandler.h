#pragma once
#include "runtime/core/Value.h"

namespace orvel {

/// Encodes and sends one request (the game world).
class ICommandHandler {
public:
  virtual ~ICommandHandler() = default;
  virtual void sendCommand(int code, const rt::Value& args) = 0;
};

}  // namespace orvel
