#pragma once
// Finds pointer targets in display trees by geometry.
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace rt {

struct HitPass {
  /// The interactive target at the point given in obj's parent space, or null.
  static InteractiveObject* find(DisplayObject& obj, Point parentPoint);
  /// Whether any content of the subtree covers the point (mouse flags ignored).
  static bool covers(const DisplayObject& obj, Point parentPoint);
};

}  // namespace rt
