#pragma once
#include <functional>

#include "runtime/core/Handler.h"

namespace tarvek {

/// A tween's step or completion that calls a plain function.
inline rt::Handler tweenCall(std::function<void()> f) {
  return rt::Handler([f = std::move(f)](const rt::Args&) {
    if (f) f();
  });
}

}  // namespace tarvek
