#pragma once
// Easing functions of tweens: the share of the change reached at a share of the time.
namespace rt {

enum class Ease {
  Linear,     // t
  QuadIn,     // t²
  QuadOut,    // t·(2 − t): the default, decelerating
  QuadInOut,  // accelerating, then decelerating
};

/// e(t) for t in 0..1; e(0) = 0 and e(1) = 1 exactly.
double applyEase(Ease e, double t);

}  // namespace rt
