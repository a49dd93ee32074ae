#pragma once
// A skill detail row: title and description.
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class TitleDescribeItemRendererVo : public rt::Native {
public:
  /// Skill icon path, read by the rune detail page.
  std::string icon;
  std::string title;
  std::string describe;
};

using TitleDescribeItemRendererVoPtr = std::shared_ptr<TitleDescribeItemRendererVo>;

}  // namespace tarvek
