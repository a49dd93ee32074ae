#pragma once
// A rectangle of whole numbers; a real stored into one keeps its whole part.
#include <cstdint>

#include "runtime/core/Value.h"

namespace ulvar {

class LBound {
public:
  LBound() = default;
  LBound(double x, double y, double width = 0, double height = 0) { set(x, y, width, height); }

  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void setX(double v) { x_ = rt::toInt32(v); }
  void setY(double v) { y_ = rt::toInt32(v); }
  void setWidth(double v) { width_ = rt::toInt32(v); }
  void setHeight(double v) { height_ = rt::toInt32(v); }
  void set(double x, double y, double width, double height) {
    setX(x);
    setY(y);
    setWidth(width);
    setHeight(height);
  }

private:
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace ulvar
