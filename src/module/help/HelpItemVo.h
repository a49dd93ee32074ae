#pragma once
// One help topic: its title, its HTML body and its title picture's cell (its position in its own group).
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class HelpItemVo : public rt::Native {
public:
  HelpItemVo(std::string t, std::string c, int f) : title(std::move(t)), content(std::move(c)), frame(f) {}
  std::string title;
  std::string content;
  int frame = 0;
};

}  // namespace tarvek
