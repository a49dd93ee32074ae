#pragma once
// One row of the mail list.
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class MailItemRendererVo : public rt::Native {
public:
  bool isNew = false;
  std::string title;
  std::string time_data;
};

using MailItemRendererVoPtr = std::shared_ptr<MailItemRendererVo>;

}  // namespace tarvek
