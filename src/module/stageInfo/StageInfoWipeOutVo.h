#pragma once
// One kind of reward exploring can bring.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class StageInfoWipeOutVo : public rt::Native {
public:
  StageInfoWipeOutVo(std::string n, int32_t t) : name(std::move(n)), type(t) {}
  std::string name;
  /// A currency term, or RANDOM_CARD.
  int32_t type = 0;
  static constexpr int32_t RANDOM_CARD = -1;
};

using StageInfoWipeOutVoPtr = std::shared_ptr<StageInfoWipeOutVo>;

}  // namespace tarvek
