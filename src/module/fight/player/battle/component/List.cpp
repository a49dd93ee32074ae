/*
 * Places display children in a grid, again after each one added or removed, so a child's place
 * follows from its index alone.
 */
#include "module/fight/player/battle/component/List.h"

#include <cmath>

#include "GlobalData.h"

namespace tarvek {

List::List(double rs, double cs, double col, double w, double h)
    : rowSpace(rs), columnSpace(cs), column(col), itemWidth(w), itemHeight(h) {}

rt::DisplayObjectPtr List::addChild(rt::DisplayObjectPtr child) {
  auto added = rt::Container::addChild(std::move(child));
  layout();
  return added;
}

rt::DisplayObjectPtr List::removeChild(rt::DisplayObject* child) {
  auto removed = rt::Container::removeChild(child);
  layout();
  return removed;
}

void List::clearChild() { removeChildren(); }

void List::layout() {
  if (column < 1) return;  // no grid to place into
  const double sx = GlobalData::winScaleX, sy = GlobalData::winScaleY;
  for (int i = 0; i < numChildren(); ++i) {
    auto* c = getChildAt(i).get();
    // With 3 columns, child 4 lands in column 1 (4 mod 3) and row 1 (4 / 3 cut down). Only the
    // gaps are scaled to the window; item sizes are used as given.
    c->setX(std::fmod(i, column) * (itemWidth + columnSpace * sx));
    c->setY(std::trunc(i / column) * (itemHeight + rowSpace * sy));
  }
}

}  // namespace tarvek
