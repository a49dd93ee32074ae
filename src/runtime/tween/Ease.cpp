/*
 * Turns the elapsed share of a tween into the share of its change, clamping t outside 0 to 1.
 */
#include "runtime/tween/Ease.h"

namespace rt {

double applyEase(Ease e, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return t * t;
    case Ease::QuadOut: return t * (2 - t);
    case Ease::QuadInOut: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

}  // namespace rt
