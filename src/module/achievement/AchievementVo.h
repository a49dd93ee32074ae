#pragma once
// One achievement as its row shows it.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class AchievementVo : public rt::Native {
public:
  std::string name;
  int32_t configId = 0;
  std::string describe;
  /// Image path.
  std::string icon;
  /// Progress text.
  std::string numText;
  /// The achievement is reached.
  bool enable = false;
  bool isShowProgress = false;
};

using AchievementVoPtr = std::shared_ptr<AchievementVo>;

}  // namespace tarvek
