#pragma once
// One row of the chip exchange: the rune given and the chips it takes.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class TempleExchangeItemVo : public rt::Native {
public:
  CardItemVoPtr targetVo;
  std::string targetDescribe;
  std::string sourceName;
  int32_t sourceNum = 0;
};

using TempleExchangeItemVoPtr = std::shared_ptr<TempleExchangeItemVo>;

}  // namespace tarvek
