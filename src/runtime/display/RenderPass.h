#pragma once
// Draws display trees with cairo: transform, clip, alpha, blend and filters around each object's own hooks.
#include <cairo.h>

#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

/// Draws a subtree; cr's current matrix maps the object's parent space to device pixels.
/// With only (the stage's damage), objects the stage's damage pass placed outside every box are skipped.
struct RenderPass {
  static void draw(cairo_t* cr, DisplayObject& obj, const std::vector<PixelBox>* only = nullptr);
  /// The object's own appearance (alpha, blend, filters, transform) left out: draws content and children only.
  static void drawInner(cairo_t* cr, DisplayObject& obj, const std::vector<PixelBox>* only = nullptr);
};

}  // namespace rt
