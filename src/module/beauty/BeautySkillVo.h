#pragma once
// One beauty skill: its texts and when it is active.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class BeautySkillVo : public rt::Native {
public:
  std::string describe;
  std::string name;
  std::string activeDescribe;
  std::string activeDescribeTitle;
  /// Position of the entry in the beauty row's skillOpens.
  int32_t index = 0;
  /// The skill group and its precedence.
  int32_t priorLevel = 0;
  int32_t activeLevel = 0;
  int32_t level = 0;
  /// Cards of the beauty's country the deck needs for the skill.
  int32_t cardActiveNum = 0;
  std::string asset;
  int32_t configId = 0;
  /// The group's entry for the beauty's level.
  bool actived = false;
};

using BeautySkillVoPtr = std::shared_ptr<BeautySkillVo>;

}  // namespace tarvek
