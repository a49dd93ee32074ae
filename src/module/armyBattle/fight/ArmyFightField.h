#pragma once
#include <string>

namespace tarvek {

/// One of the eight fields: 0 to 3 are the first camp's, 4 to 7 the second's; the column is id mod 4.
struct ArmyFightField {
  int id = 0;
  /// The member standing on it; empty when none.
  std::string fighterId;
};

}  // namespace tarvek
