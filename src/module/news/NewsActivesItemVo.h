#pragma once
// One row of the activities tab.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class NewsActivesItemVo : public rt::Native {
public:
  static constexpr int32_t TYPE_CHARGE = 1;
  static constexpr int32_t TYPE_VIP = 2;
  static constexpr int32_t TYPE_INVITE = 3;
  static constexpr int32_t TYPE_GIFT_CODE = 4;

  int32_t type = TYPE_CHARGE;
  // The invitation row's count, text and code; empty for the other kinds.
  int32_t friendNum = 0;
  std::string content;
  std::string key;
};

using NewsActivesItemVoPtr = std::shared_ptr<NewsActivesItemVo>;

}  // namespace tarvek
