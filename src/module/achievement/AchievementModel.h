#pragma once
// What the achievements page reads of its store: the rows, reached first, and the header's count.
#include <string>
#include <vector>

#include "module/achievement/AchievementVo.h"
#include "orvel/core/interfaces/IData.h"

namespace tarvek {

class AchievementModel {
public:
  explicit AchievementModel(orvel::IData* data) : data_(data) {}

  /// One row per configured achievement: reached first, then by configId.
  std::vector<AchievementVoPtr> getList();
  /// "reached/all" as the last getList over a non-empty configuration made it; "" before any.
  const std::string& getTotalNumText() const { return totalNumText_; }

private:
  orvel::IData* data_;
  std::string totalNumText_;
};

}  // namespace tarvek
