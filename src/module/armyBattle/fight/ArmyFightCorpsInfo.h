#pragma once
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace tarvek {

/// One camp of a replay.
struct ArmyFightCorpsInfo {
  rt::Value corpsId;
  std::string corpsName;
  /// Its members; after the line-up, those still waiting in the camp, in the order they will enter.
  std::vector<std::string> fighterIds;
  /// Its four fields, in order.
  std::vector<int> fieldIds;
};

}  // namespace tarvek
