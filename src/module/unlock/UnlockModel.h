#pragma once
// The unlock levels and texts of the level-open table, against the hero's level.
#include <string>

#include "orvel/game/Model.h"

namespace tarvek {

class UnlockModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The hero level that opens the feature; 0 when the table has no row for it.
  int getUnLockLevel(int type) const;
  /// The feature's announcement text; "" when there is no row.
  std::string getUnLockAlert(int type) const;
  /// The hero has reached the feature's level; a feature without a row is always open.
  bool getIsUnlock(int type) const { return heroLevel() >= getUnLockLevel(type); }
  int heroLevel() const;
};

}  // namespace tarvek
