/*
 * Joins the pooled list to a touch engine that scrolls its container line by line. The base class
 * builds the items, and changeItems() then turns item size, spacing and count into the step,
 * content length and visible length the engine needs. Direction is kept the same in list and
 * engine.
 */
#include "extendComponents/UTouchScrollList.h"

#include <algorithm>

#include "ulvar/MConfig.h"

namespace ulvar {

UTouchScrollList::UTouchScrollList() = default;
UTouchScrollList::~UTouchScrollList() = default;

const PropTable& UTouchScrollList::propertyTable() {
  static const PropTable table(&UList::propertyTable(), {
      PropTable::prop("enableMove", &UTouchScrollList::setEnableMove),
      PropTable::prop("pageMove", &UTouchScrollList::setPageMove),
      PropTable::prop("redundancyMove", &UTouchScrollList::setRedundancyMove),
      PropTable::prop("autoClickMove", &UTouchScrollList::setAutoClickMove),
      PropTable::prop("movedRange", &UTouchScrollList::setMovedRange),
      PropTable::prop("direction", &UTouchScrollList::setDirection),
  });
  return table;
}

void UTouchScrollList::createChildren() {
  UList::createChildren();
  engine_ = std::make_unique<LTouchMove>(container_);
  engine_->setDirection(direction());
  // The whole list takes presses: its transparent fill covers the gaps between renderers too.
  engine_->setMouseArea(this);
}

void UTouchScrollList::setDirection(const std::string& v) {
  UList::setDirection(v);
  // The direction may be set before createChildren() has made the engine; that method then reads
  // the stored value.
  if (engine_) engine_->setDirection(v);
}

// Without a touch area the answer is false, so selection is not blocked.
bool UTouchScrollList::moved() const { return engine_->mouseArea() != nullptr && engine_->moved(); }

int UTouchScrollList::perLine() const { return direction() == "horizontal" ? repeatY() : repeatX(); }

// Seven items at 3 per line give 2.33 + 0.49 = 2.82, rounded to 3 lines; six give 2.49, rounded to
// 2. Zero per line returns 0 and avoids the division.
int UTouchScrollList::linesFor(int n, int perLine) {
  return perLine == 0 ? 0 : rt::roundHalfUp(static_cast<double>(n) / perLine + 0.49);
}

void UTouchScrollList::changeItems() {
  const uint64_t serial = buildSerial_;
  UList::changeItems();
  if (buildSerial_ > serial + 1) return;  // a render callback built the list anew, lines and all
  engine_->setDirection(direction());
  const int n = length();
  if (!itemRender() || n == 0 || items_.empty()) return;
  const bool horizontal = direction() == "horizontal";
  const int gap = horizontal ? rt::toInt32(itemWidth_ + spaceX() * MConfig::scaleX)
                             : rt::toInt32(itemHeight_ + spaceY() * MConfig::scaleY);
  // Items 80 high with a spacing of 10 at scale 1 give a step of 90; 3 lines make 270 of content,
  // and a repeatY of 2 shows 180.
  engine_->setGap(gap);
  engine_->setMaxLen(static_cast<double>(gap) * linesFor(n, perLine()));
  engine_->setEndLen(static_cast<double>(gap) * (horizontal ? repeatX() : repeatY()));
  // Shorter data keeps the line only as far as its end.
  if (isAutoSetMove) engine_->setPageIndex(std::min(engine_->pageIndex(), engine_->endPage()));
}

}  // namespace ulvar
