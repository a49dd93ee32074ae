#pragma once
// One opponent row of sparring.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemRendererVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class LearnFightItemVo : public rt::Native {
public:
  std::string name;
  /// The arena rank; 0 or below for none.
  int32_t rank = 0;
  /// The opponent carries a fragment.
  bool hasChip = false;
  int32_t level = 0;
  /// Beaten today.
  bool isWin = false;
  CardItemVoArray cardList;
};

using LearnFightItemVoPtr = std::shared_ptr<LearnFightItemVo>;

}  // namespace tarvek
