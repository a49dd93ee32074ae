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

void UItemRenderer::setX(double v) { View::setX(std::isfinite(v) ? rt::roundHalfUp(v) : 0); }

void UItemRenderer::setY(double v) { View::setY(std::isfinite(v) ? rt::roundHalfUp(v) : 0); }

}  // namespace ulvar
