#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One tech of the corps as the tech tab lists it.
struct ArmyGroupTechItemVo : rt::Native {
  int32_t type = 0;
  /// The configuration's HTML text, shown unchanged; "" without a configuration row.
  std::string describe;
  /// The small picture of the tech's model, unresolved; "" without one.
  std::string icon;
  int32_t level = 0;
  /// "contribute/needed", "max" at the top, "" without a contribution table.
  std::string contribution;
};

}  // namespace tarvek
