#pragma once
// One muse item of the temple page.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class TempleItemVo : public rt::Native {
public:
  int32_t value = 0;
  /// The position 1 to 4; 0 while the state has no element for it.
  int32_t index = 0;
  bool enable = false;
  bool selected = false;
  std::string name;
};

using TempleItemVoPtr = std::shared_ptr<TempleItemVo>;

}  // namespace tarvek
