#pragma once
// One entry of the pick-up result: a header, the gold line or a group of equal runes.
#include <cstdint>
#include <string>

namespace tarvek {

class TempleOneButtonItemVo {
public:
  static constexpr int ACHIEVED_TITLE = 0;
  static constexpr int SOLD_TITLE = 1;
  static constexpr int GOLD = 2;
  static constexpr int GROUP = 3;

  int32_t state = GROUP;
  std::string name;
  uint32_t color = 0;
  /// The runes in the group; the gold amount in the gold line.
  int32_t num = 0;
  uint32_t numColor = 0;
};

}  // namespace tarvek
