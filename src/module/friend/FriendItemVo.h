#pragma once
// One player as the friend pages show them, built from the role row of their name.
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class FriendItemVo : public rt::Native {
public:
  std::string name;
  int32_t level = 0;
  std::string icon;
  int32_t rank = 0;
  /// Win rate in whole percent, sparring counted in.
  int32_t win = 0;
  int32_t coin = 0;
  std::string troopName;
  std::string lastLogDate;
  std::string friendNumText;
  bool isAbleGiveButton = true;
  bool isAbleGetButton = true;
};

}  // namespace tarvek
