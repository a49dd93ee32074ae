/*
 * Draws the dark cover of a tutorial step and two invisible tap blockers, each entirely in its
 * constructor, so the shade keeps the window size it was built with.
 */
#include "module/guide/GuideShade.h"

#include "GlobalData.h"

namespace tarvek {

GuideShade::GuideShade(int shapeType, std::optional<rt::Point> point, double width, double height, double radius,
                       std::vector<double> otherShape, double alpha)
    : fillAlpha_(alpha) {
  rt::Graphics& g = graphics();
  g.beginFill(0x000000, alpha);
  g.drawRect(0, 0, GlobalData::windowRealWidth, GlobalData::windowRealHeight);
  // A figure of no area adds nothing to the even-odd fill, so a zero-sized rectangle cuts no hole.
  if (point && shapeType == 1 && radius > 0) g.drawCircle(point->x, point->y, radius);
  if (point && shapeType == 0 && width > 0 && height > 0) g.drawRect(point->x, point->y, width, height);
  // Even-odd counting leaves a spot open where the screen and one hole overlap, two layers. Where
  // both holes overlap there are three layers and the spot is dark again, so overlapping holes do
  // not join into one.
  if (otherShape.size() == 4 && otherShape[2] > 0 && otherShape[3] > 0)
    g.drawRect(otherShape[0], otherShape[1], otherShape[2], otherShape[3]);
  g.endFill();
}

GuideUnclickShape::GuideUnclickShape(rt::Point point, double width, double height) {
  graphics().beginFill(0xFFFFFF, 0);
  graphics().drawRect(point.x, point.y, width, height);
  graphics().endFill();
}

GuideMask::GuideMask(double width, double height) {
  graphics().beginFill(0xFFFFFF, 0);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
}

}  // namespace tarvek
