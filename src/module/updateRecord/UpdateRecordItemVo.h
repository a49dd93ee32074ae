#pragma once
// One change-log entry: its title and its HTML body.
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class UpdateRecordItemVo : public rt::Native {
public:
  UpdateRecordItemVo(std::string t, std::string c) : title(std::move(t)), content(std::move(c)) {}
  std::string title;
  std::string content;
};

}  // namespace tarvek
