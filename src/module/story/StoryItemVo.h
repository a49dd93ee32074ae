#pragma once
// One dialogue line ready to show.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class StoryItemVo : public rt::Native {
public:
  /// 1 the speaker on the left, 2 on the right; any other value a blank row.
  int32_t position = 0;
  std::string name;
  /// Path of the head picture.
  std::string asset;
  std::string content;
};

using StoryItemVoPtr = std::shared_ptr<StoryItemVo>;

}  // namespace tarvek
