#pragma once
// Internal: a display object's cached rendering (filtered content) in device pixels.
#include <cairo.h>

#include <cstdint>

#include "runtime/display/Geometry.h"
#include "runtime/display/InteractiveObject.h"

namespace rt {

struct DisplayObject::RenderCache {
  cairo_surface_t* surface = nullptr;
  // The device transform's linear part and sub-pixel offset it was drawn with; moves by whole pixels reuse it.
  double a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0;
  // Device-pixel origin of the surface relative to the object's whole-pixel origin.
  int ox = 0, oy = 0;
  uint64_t bitmapChanges = 0;
  ~RenderCache() {
    if (surface) cairo_surface_destroy(surface);
  }
};

}  // namespace rt
