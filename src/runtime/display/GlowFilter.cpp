/*
 * Builds a glow from an image's alpha: the alpha is copied to floats, smeared by repeated box
 * blurs, scaled by strength and opacity, tinted and composited with the original pixels in place.
 * extend() and apply() take pass count and box size from the same clamping helpers, so the
 * reserved margin follows the blur actually run.
 */
#include "runtime/display/GlowFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rt {

namespace {

int passes(int quality) { return std::clamp(quality, 1, 15); }
int boxSize(double blur) { return std::clamp(int(std::lround(blur)), 1, 255); }

// One box-blur pass over a line of samples (stride apart), window of k samples centred on each.
void boxLine(float* data, int n, int stride, int k, std::vector<float>& tmp) {
  if (k <= 1) return;
  tmp.resize(n);
  // An even window leans towards lower indices: k = 6 covers 3 samples before, the sample itself
  // and 2 after.
  int before = k / 2, after = k - 1 - before;
  double sum = 0;
  for (int i = -before; i <= after; ++i)
    if (i >= 0 && i < n) sum += data[i * stride];
  for (int i = 0; i < n; ++i) {
    // Dividing by k at the ends too counts samples beyond the line as zero. tmp keeps data intact,
    // since the sum later subtracts original values.
    tmp[i] = float(sum / k);
    int out = i - before, in = i + after + 1;
    if (out >= 0) sum -= data[out * stride];
    if (in < n) sum += data[in * stride];
  }
  for (int i = 0; i < n; ++i) data[i * stride] = tmp[i];
}

void blur(std::vector<float>& a, int w, int h, int kx, int ky, int q) {
  std::vector<float> tmp;
  for (int p = 0; p < q; ++p) {
    for (int y = 0; y < h; ++y) boxLine(a.data() + y * w, w, 1, kx, tmp);
    for (int x = 0; x < w; ++x) boxLine(a.data() + x, h, w, ky, tmp);
  }
}

}  // namespace

Rect GlowFilter::extend(const Rect& r) const {
  if (inner) return r;
  // Each pass carries alpha about half a box further: blur 6 with quality 3 gives 3 · 6 / 2 = 9
  // pixels on each side.
  double gx = std::ceil(passes(quality) * boxSize(blurX) / 2.0), gy = std::ceil(passes(quality) * boxSize(blurY) / 2.0);
  return {r.x - gx, r.y - gy, r.width + 2 * gx, r.height + 2 * gy};
}

void GlowFilter::apply(cairo_surface_t* image) const {
  if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return;
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  int stride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  auto px = [&](int x, int y) -> uint32_t& { return reinterpret_cast<uint32_t*>(data + y * stride)[x]; };

  // The glow's shape: the content's alpha (inner glows grow from the outside inwards).
  std::vector<float> a(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sa = float(px(x, y) >> 24);
      a[size_t(y) * w + x] = inner ? 255.f - sa : sa;
    }
  blur(a, w, h, boxSize(blurX), boxSize(blurY), passes(quality));

  double cr = ((color >> 16) & 255), cg = ((color >> 8) & 255), cb = (color & 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t s = px(x, y);
      double sa = (s >> 24) / 255.0;
      // Strength saturates before alpha is applied: blurred 153 at strength 2 gives 0.6 · 2,
      // capped at 1, so alpha 0.5 yields 0.5.
      double ga = std::min(1.0, a[size_t(y) * w + x] / 255.0 * std::clamp(strength, 0.0, 255.0));
      ga *= std::clamp(alpha, 0.0, 1.0);
      double sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255, sA = (s >> 24);
      double oa, orr, og, ob;
      if (!inner) {
        // The glow lies behind the content.
        double gOut = ga * (1 - sa);
        if (knockout) {
          oa = gOut * 255, orr = cr * gOut, og = cg * gOut, ob = cb * gOut;
        } else {
          oa = sA + gOut * 255, orr = sr + cr * gOut, og = sg + cg * gOut, ob = sb + cb * gOut;
        }
      } else {
        // The glow lies on the content, inside its edges.
        double gIn = ga * sa;
        if (knockout) {
          oa = gIn * 255, orr = cr * gIn, og = cg * gIn, ob = cb * gIn;
        } else {
          // Source channels are already premultiplied, so they take only 1 - ga while the tint
          // takes ga · sa; alpha stays unchanged.
          oa = sA, orr = cr * gIn + sr * (1 - ga), og = cg * gIn + sg * (1 - ga), ob = cb * gIn + sb * (1 - ga);
        }
      }
      auto c8 = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
      uint32_t A = c8(oa);
      // Premultiplied channels may not exceed alpha, which rounding each one separately could
      // cause.
      px(x, y) = (A << 24) | (std::min(A, c8(orr)) << 16) | (std::min(A, c8(og)) << 8) | std::min(A, c8(ob));
    }
  cairo_surface_mark_dirty(image);
}

}  // namespace rt
