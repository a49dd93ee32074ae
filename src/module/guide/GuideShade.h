#pragma once
// The shade of a tutorial step: the whole screen in black with a see-through hole. One even-odd fill, so a
// tap inside the hole reaches what lies below, and the drawn part takes every tap, also at alpha 0.
#include <optional>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/display/Sprite.h"

namespace tarvek {

class GuideShade : public rt::Sprite {
public:
  static constexpr double kAlpha = 0.35;

  /// shapeType 0 a rectangle at the point, 1 a circle around it, 2 no hole; otherShape, when it holds four
  /// numbers, is a second rectangle (x, y, width, height).
  explicit GuideShade(int shapeType = 2, std::optional<rt::Point> point = std::nullopt, double width = 1,
                      double height = 1, double radius = 1, std::vector<double> otherShape = {},
                      double alpha = kAlpha);

  double fillAlpha() const { return fillAlpha_; }

private:
  double fillAlpha_;
};

/// An invisible rectangle that takes every tap on it.
class GuideUnclickShape : public rt::Sprite {
public:
  GuideUnclickShape(rt::Point point, double width, double height);
};

/// An invisible tap blocker from its own (0, 0); the engine moves it to the step's place.
class GuideMask : public rt::Sprite {
public:
  GuideMask(double width, double height);
};

}  // namespace tarvek
