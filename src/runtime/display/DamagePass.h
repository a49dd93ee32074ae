#pragma once
// Finds what a stage's next frame changes: the pixel boxes where objects were drawn and will be drawn.
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace rt {

struct DamagePass {
  /// Walks the changed parts of the tree under root (the stage), records where each object lands and adds
  /// the boxes to repaint to out, within bounds. scanAll visits every object to compare content stamps (after
  /// shared content changed); everything damages all of bounds. Clears the change flags it walked through.
  static void collect(DisplayObject& root, const PixelBox& bounds, bool scanAll, bool everything,
                      std::vector<PixelBox>& out);
  /// Merges boxes that overlap or nearly do and keeps at most maxBoxes; the boxes cover at least what they did.
  static void simplify(std::vector<PixelBox>& boxes, size_t maxBoxes = 8);

private:
  struct Walk;
};

}  // namespace rt
