/*
 * Runs each pixel of an image surface through the matrix in place. Stored colour is premultiplied,
 * so it is divided by alpha, transformed and multiplied by the new alpha. Opaque surfaces keep
 * alpha at 255 whatever the last row says, and other formats are left untouched.
 */
#include "runtime/display/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {

ColorMatrixFilter::ColorMatrixFilter() : matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0} {}

void ColorMatrixFilter::apply(cairo_surface_t* image) const {
  auto fmt = cairo_image_surface_get_format(image);
  if (fmt != CAIRO_FORMAT_ARGB32 && fmt != CAIRO_FORMAT_RGB24) return;
  bool opaque = fmt == CAIRO_FORMAT_RGB24;
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  int stride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const auto& m = matrix;
  auto c8 = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      double a = opaque ? 255 : (p >> 24);
      double r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // Red 100 at alpha 128 becomes 199.2; the identity matrix then gives 199.2 * 128 / 255 = 100
      // again. Alpha 0 is skipped to avoid dividing by zero.
      if (a > 0 && a < 255) r = r * 255 / a, g = g * 255 / a, b = b * 255 / a;
      double nr = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
      double ng = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
      double nb = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
      double na = opaque ? 255 : m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19];
      uint32_t A = c8(na);
      // Uses the clamped, rounded alpha that is stored, so colour and alpha stay consistent.
      double f = A / 255.0;
      row[x] = (A << 24) | (c8(nr * f) << 16) | (c8(ng * f) << 8) | c8(nb * f);
    }
  }
  cairo_surface_mark_dirty(image);
}

}  // namespace rt
