/*
 * Forwards bounds, painting, hit testing and the bitmap stamp to the Graphics it owns, which is
 * constructed with a pointer back to the shape; callers draw by filling that object through
 * graphics(), and the shape itself holds nothing else.
 */
#pragma once
// A lightweight vector drawing: no children, never a pointer target itself.
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Shape : public DisplayObject {
public:
  Shape() : graphics_(this) {}
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  Rect contentBounds() const override { return graphics_.bounds(); }
  void drawContent(cairo_t* cr) override { graphics_.draw(cr); }
  bool hitContent(double x, double y) const override { return graphics_.hit(x, y); }
  uint64_t contentStamp() const override { return graphics_.bitmapStamp(); }

private:
  Graphics graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace rt
