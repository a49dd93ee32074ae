#pragma once
// The glow around (or inside) the opaque parts of an image.
#include <cstdint>

#include "runtime/display/Filter.h"

namespace rt {

/// Outer or inner glow: the alpha of the content, blurred, strengthened and tinted.
class GlowFilter : public Filter {
public:
  explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                      double strength = 2, int quality = 1, bool inner = false, bool knockout = false)
      : color(color),
        alpha(alpha),
        blurX(blurX),
        blurY(blurY),
        strength(strength),
        quality(quality),
        inner(inner),
        knockout(knockout) {}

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
