#pragma once
// The 4 × 5 colour matrix: each output channel is a weighted sum of the input channels plus an offset.
#include <array>

#include "runtime/display/Filter.h"

namespace rt {

/// Rows R, G, B, A; columns r, g, b, a, offset (offset in 0..255 units), on unpremultiplied colour.
class ColorMatrixFilter : public Filter {
public:
  ColorMatrixFilter();  // identity
  explicit ColorMatrixFilter(const std::array<double, 20>& m) : matrix(m) {}

  std::array<double, 20> matrix;

  std::shared_ptr<Filter> clone() const override { return std::make_shared<ColorMatrixFilter>(*this); }
  void apply(cairo_surface_t* image) const override;
};

}  // namespace rt
