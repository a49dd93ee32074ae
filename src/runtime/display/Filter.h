#pragma once
// Bitmap filters applied to a rendered display object or a bitmap.
#include <cairo.h>

#include <memory>

#include "runtime/display/Geometry.h"

namespace rt {

/// A pixel filter over a premultiplied ARGB image.
class Filter {
public:
  virtual ~Filter() = default;
  virtual std::shared_ptr<Filter> clone() const = 0;
  /// How far the filter reaches beyond the content: the source rectangle grown by the filter's spread.
  virtual Rect extend(const Rect& r) const { return r; }
  /// Filters the whole image in place; the content must already sit inside extend() of its bounds.
  virtual void apply(cairo_surface_t* image) const = 0;
};

using FilterPtr = std::shared_ptr<Filter>;

}  // namespace rt
