#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// The emblem upgrade panel: the present level and the next, with the texts of its two labels.
struct ArmyGroupEmblemVo {
  int32_t currentLevel = 0;
  /// currentLevel at the top level.
  int32_t nextLevel = 0;
  std::string currentIcon;
  std::string nextIcon;
  std::string title;
  std::string content;
};

/// One emblem a corps may pick; one below the corps' emblem level is not enabled.
struct ArmyGroupEmblemCell : rt::Native {
  bool isEnable = false;
  int32_t modelId = 0;
  std::string icon;
};

}  // namespace tarvek
