/*
 * Holds the grid settings of a data list and the routing of its data. Settings that affect the
 * grid are stored first and then defer changeCells, which commitMeasure can bring forward. Array
 * data goes through the virtual setArray, so a derived list reacts to it there.
 */
#include "ulvar/core/components/List.h"

#include <algorithm>

#include "ulvar/MConfig.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

// The last two numbers are added to the size, so negative ones shrink the clip: "2,3,-10,5" with w
// 100 and h 50 gives (2, 3, 90, 55). Parts after the fourth are ignored.
std::optional<rt::Rect> clipFromGrid(const std::string& grid, double w, double h) {
  auto parts = StringUtils::split(grid, ',');
  if (parts.size() < 4) return std::nullopt;
  auto num = [](const std::string& s) { return static_cast<double>(rt::Value(s).toInt32()); };
  return rt::Rect{num(parts[0]), num(parts[1]), w + num(parts[2]), h + num(parts[3])};
}

const PropTable& List::propertyTable() {
  static const PropTable table(&Box::propertyTable(), {
      PropTable::prop("repeatX", &List::setRepeatX),
      PropTable::prop("repeatY", &List::setRepeatY),
      PropTable::prop("spaceX", &List::setSpaceX),
      PropTable::prop("spaceY", &List::setSpaceY),
      {"dataSource", PropKind::Open, [](Component& c, const rt::Value& v) { c.setDataSource(v); }},
  });
  return table;
}

void List::queueCells() { callLater(Handler(this, &List::changeCells)); }

// The grid divides by these: below 1 counts as 1.
void List::setRepeatX(int v) {
  repeatX_ = std::max(v, 1);
  queueCells();
}

void List::setRepeatY(int v) {
  repeatY_ = std::max(v, 1);
  queueCells();
}

void List::setSpaceX(double v) {
  // With a scale of 1.5, a gap of 5 becomes 7.5 and is stored as 7.
  spaceX_ = rt::toInt32(v * MConfig::scaleX);
  queueCells();
}

void List::setSpaceY(double v) {
  spaceY_ = rt::toInt32(v * MConfig::scaleY);
  queueCells();
}

void List::setItemRender(const ComponentClass& cls) {
  itemRender_ = cls;
  queueCells();
}

void List::setDataSource(const rt::Value& v) {
  if (v.isArray()) {
    storeDataSource(v);
    setArray(v);
    return;
  }
  Box::setDataSource(v);
}

void List::commitMeasure() { exeCallLater(Handler(this, &List::changeCells)); }

}  // namespace ulvar
