#pragma once
// One mail: the row's fields plus its id and, once read, its body.
#include <cstdint>
#include <string>

#include "module/publicComponents/MailItemRendererVo.h"

namespace tarvek {

class MailItemVo : public MailItemRendererVo {
public:
  int32_t sId = 0;
  std::string content;
};

}  // namespace tarvek
