#pragma once
#include "runtime/core/Handler.h"

namespace orvel {

/// A handler together with the value to give back to it.
struct CallbackPair {
  rt::Handler callback;
  rt::Value callbackParam;
};

}  // namespace orvel
