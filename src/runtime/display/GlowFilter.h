#pragma once
// The glow around (or inside) the opaque parts of an image.
#include <cstdint>

#include "runtime/display/Filter.h"

namespace rt {

/// Outer or inner glow: the alpha of the content, blurred, strengthened and tinted.
class GlowFilter : public Filter {
public:
  explicit GlowFilter(uint32_t rgb = 0xFF0000, double a = 1, double bx = 6, double by = 6, double s = 2, int q = 1,
                      bool in = false, bool ko = false)
      : color(rgb), alpha(a), blurX(bx), blurY(by), strength(s), quality(q), inner(in), knockout(ko) {}

  uint32_t color;  // 0xRRGGBB
  double alpha;    // 0..1
  double blurX;    // box size in pixels
  double blurY;
  double strength;  // multiplies the blurred alpha, 0..255
  int quality;      // box blur passes, 1..15
  bool inner;       // glow inside the content's edges instead of outside
  bool knockout;    // only the glow remains, the content itself is cut out

  std::shared_ptr<Filter> clone() const override { return std::make_shared<GlowFilter>(*this); }
  Rect extend(const Rect& r) const override;
  void apply(cairo_surface_t* image) const override;
};

}  // namespace rt
