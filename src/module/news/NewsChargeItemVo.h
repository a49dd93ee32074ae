#pragma once
// One charge offer of the charge tab: a crystal pack or a month card.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class NewsChargeItemVo : public rt::Native {
public:
  static constexpr int32_t TYPE_PACK = 1;
  static constexpr int32_t TYPE_MONTH_CARD = 2;

  int32_t type = TYPE_PACK;
  std::string name;
  std::string describe;
  std::string rmbDescribe;
  /// Markup of our own for month cards (the days left in green).
  std::string leftText;
  uint32_t leftTextColor = 0xFFFFFF;
  int32_t configId = 0;
  int32_t coinFrame = 1;
  int32_t count = 0;
  int32_t rmb = 0;
  int32_t validDays = 0;
  std::string icon;
};

using NewsChargeItemVoPtr = std::shared_ptr<NewsChargeItemVo>;

}  // namespace tarvek
