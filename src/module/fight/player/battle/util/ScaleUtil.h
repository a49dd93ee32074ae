#pragma once
#include <optional>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace tarvek {

/// Design places and sizes to the window's scale.
struct ScaleUtil {
  /// Scales the node by the window factors, and places it at the point when one is given.
  static void scale(rt::DisplayObject& node, const std::optional<rt::Point>& point = std::nullopt);
  static void coord(rt::DisplayObject& node, const rt::Point& point);
};

}  // namespace tarvek
