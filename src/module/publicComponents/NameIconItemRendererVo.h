#pragma once
// A skill icon cell: the skill's name and icon.
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class NameIconItemRendererVo : public rt::Native {
public:
  std::string name;
  std::string icon;
  bool visible = false;
};

using NameIconItemRendererVoPtr = std::shared_ptr<NameIconItemRendererVo>;

}  // namespace tarvek
