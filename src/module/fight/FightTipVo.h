#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek {

/// One tip list of the battle screen: the opening tip with its duration, or the tap tips in their drawn order.
struct FightTipVo {
  int32_t duration = 0;
  std::string content;
  int32_t contentIndex = -1;
  std::vector<std::string> contentList;
};

}  // namespace tarvek
