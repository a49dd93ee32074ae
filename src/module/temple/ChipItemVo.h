#pragma once
// One box of the chip shop.
#include <cstdint>
#include <string>

namespace tarvek {

class ChipItemVo {
public:
  int32_t configId = 0;
  bool isLock = false;
  int32_t openLevel = 0;
  int32_t buy1Diamond = 0;
  std::string buy1DiamondText;
  int32_t buy2Diamond = 0;
  std::string buy2DiamondText;
};

}  // namespace tarvek
