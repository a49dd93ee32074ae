#include "runtime/display/Bitmap.h"

#include <cmath>

namespace rt {

void Bitmap::setBitmapData(BitmapDataPtr d) {
  if (d == data_) return;
  data_ = std::move(d);
  invalidateContent();
}

void Bitmap::setSmoothing(bool v) {
  if (v == smoothing_) return;
  smoothing_ = v;
  invalidateContent();
}

Rect Bitmap::contentBounds() const {
  if (!data_ || data_->disposed()) return {};
  return data_->rect();
}

void Bitmap::drawContent(cairo_t* cr) { paintAlone(cr, 1); }

bool Bitmap::paintAlone(cairo_t* cr, double alpha) {
  if (!data_ || data_->disposed()) return true;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  bool whole = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
  if (whole) {
    // Unscaled on whole pixels: the pixels land as they are, no padding or filter matters.
    cairo_set_source_surface(cr, data_->surface(), 0, 0);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    return true;
  }
  if (m.xy != 0 || m.yx != 0) {
    // Rotated: a fill of the turned rectangle would compose span by span. One paint of the bordered copy
    // costs a single composite, and sampling into its transparent border gives the same soft edges.
    cairo_set_source_surface(cr, data_->borderedSurface(), -1, -1);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    return true;
  }
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(data_->surface());
  cairo_pattern_set_filter(p, smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
  // Keeps the edges crisp: no bleeding of transparent surroundings into scaled edge pixels.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
  if (alpha >= 1) {
    cairo_fill(cr);
  } else {
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  return true;
}

bool Bitmap::hitContent(double x, double y) const { return contentBounds().contains(x, y); }

}  // namespace rt
