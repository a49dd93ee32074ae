/*
 * Applies the window factors of GlobalData to a node's scale and position; at a horizontal factor
 * of 1.5, x 100 is placed at 150.
 */
#include "module/fight/player/battle/util/ScaleUtil.h"

#include "GlobalData.h"

namespace tarvek {

void ScaleUtil::scale(rt::DisplayObject& node, const std::optional<rt::Point>& point) {
  node.setScaleX(GlobalData::winScaleX);
  node.setScaleY(GlobalData::winScaleY);
  if (point) coord(node, *point);
}

void ScaleUtil::coord(rt::DisplayObject& node, const rt::Point& point) {
  node.setX(point.x * GlobalData::winScaleX);
  node.setY(point.y * GlobalData::winScaleY);
}

}  // namespace tarvek
