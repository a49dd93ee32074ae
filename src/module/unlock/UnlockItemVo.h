#pragma once
// A pending announcement: a feature the last level-up opened.
#include <string>

namespace tarvek {

struct UnlockItemVo {
  int type = 0;
  std::string content;  // the feature's description from the level-open table
};

}  // namespace tarvek
