#pragma once
// What the territory war's screens do the same way: wire a button, keep a count within 32 bits.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "runtime/core/Lifetime.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek::armyBattle {

/// A tap on the control runs fn while the owner lives.
template <class Button, class Fn>
void onTap(Button* button, const rt::LifetimeRef& life, Fn fn) {
  button->addEventListener(rt::MouseEvent::CLICK, life, [fn](rt::Event&) { fn(); });
}

/// Sums and differences of 32-bit amounts are taken in 64 bits and stop at the ends of the 32-bit range.
inline int32_t clampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace tarvek::armyBattle
