#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One corps as its rows show it.
struct ArmyGroupItemVo {
  std::string name;
  int32_t id = 0;
  int32_t memberNum = 0;
  int32_t maxMemberNum = 0;
  std::string commanderName;
  int32_t level = 0;
  std::string slogan;
  /// The small picture of the emblem's model, unresolved; "" without one.
  std::string icon;
  int32_t emblemLevel = 0;
  /// The leader's hero level; 0 without the leader's role row.
  int32_t leaderLevel = 0;
  int32_t fund = 0;
  int32_t modelId = 0;
  int32_t contribution = 0;

  /// From a corps row and the leader's role row (undefined when not known). An absent row gives the
  /// defaults; a row lacking fields gives "" and 0 for them and one log line.
  static ArmyGroupItemVo fromRow(const rt::Value& row, const rt::Value& leaderRole = rt::Value());
  /// The row a list shows: these fields by name.
  rt::Value toValue() const;
};

}  // namespace tarvek
