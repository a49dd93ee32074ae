/*
 * A list item view that snaps its position to whole pixels and passes its selection on to the
 * record it shows.
 */
#include "ulvar/core/components/UItemRenderer.h"

#include <cmath>

namespace ulvar {

UItemRenderer::UItemRenderer() { setName("render"); }

const PropTable& UItemRenderer::propertyTable() {
  static const PropTable table(&View::propertyTable(), {
      PropTable::prop("selected", &UItemRenderer::setSelected),
  });
  return table;
}

// NaN and infinities become 0 instead of reaching the rounding.
void UItemRenderer::setX(double v) { View::setX(std::isfinite(v) ? rt::roundHalfUp(v) : 0); }

void UItemRenderer::setY(double v) { View::setY(std::isfinite(v) ? rt::roundHalfUp(v) : 0); }

void UItemRenderer::setSelected(bool v) {
  selected_ = v;
  // Once the record is gone, only the renderer's own flag changes.
  if (auto vo = itemVo_.lock()) vo->selected = v;
}

void UItemRenderer::clearSize() {
  width_.reset();
  height_.reset();
  invalidateSize();
}

}  // namespace ulvar
