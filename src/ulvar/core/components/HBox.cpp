/*
 * Sets the component children out from x 0, with scaled widths and the space between them, then
 * aligns them against the tallest.
 */
#include "ulvar/core/components/HBox.h"

#include <algorithm>

namespace ulvar {

const PropTable& HBox::propertyTable() {
  static const PropTable table(&LayoutBox::propertyTable(), {});
  return table;
}

void HBox::changeItems() {
  double left = 0;
  double tallest = 0;
  std::vector<Component*> items;
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Component*>(child.get());
    // Other display objects take no room in the row.
    if (!c) continue;
    items.push_back(c);
    c->setX(left);
    left += c->width() * c->scaleX() + space();
    tallest = std::max(tallest, c->height() * c->scaleY());
  }
  // Alignment needs a second pass, since the tallest height is known only after the first: in a
  // row 40 tall, a "middle" item 20 tall gets y 10.
  if (align() != "none") {
    for (Component* c : items) {
      const double h = c->height() * c->scaleY();
      if (align() == "top") c->setY(0);
      else if (align() == "middle") c->setY((tallest - h) * 0.5);
      else if (align() == "bottom") c->setY(tallest - h);
    }
  }
  changeSize();
}

}  // namespace ulvar
