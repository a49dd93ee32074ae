#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class ArmyGroupData;

/// One member or applicant of a corps, or the player in their own corps.
struct ArmyGroupMemberVo : rt::Native {
  std::string name;
  /// False for a name whose role row never arrived: the name alone is known.
  bool hasRole = true;
  /// The small and medium pictures of the hero's model, unresolved; "" without one.
  std::string icon;
  std::string asset;
  int32_t level = 0;
  /// The arena rank.
  int32_t rank = 0;
  /// Wins over battles, sparring included, in whole percent cut toward zero; 0 without battles.
  int32_t winRate = 0;
  int32_t positionId = 0;
  std::string position;
  int32_t contribution = 0;
  /// The time since the last login with its unit and "前".
  std::string lastLogin;
  std::string joinDate;
  /// The rights of the viewing player's own rank: the same in every row.
  bool isEnableHandleRequest = false;
  bool isEnableKick = false;
  bool isEnableSetSlogan = false;
  /// This row's rank may still rise by the player's own hand.
  bool isEnableUpgrade = false;
  int32_t honor = 0;
  /// "升为" and the next rank's name; "" at the top rank.
  std::string nextLevelLabel;

  /// From a role row, with the rights of the viewer's own role row, against the server clock now (seconds).
  /// A row lacking fields gives "" and 0 for them and one log line.
  static ArmyGroupMemberVo fromRole(const rt::Value& row, const rt::Value& ownRow, const ArmyGroupData* rules,
                                    int64_t now);
  /// Whole percent of wins, the quotient taken as a real first.
  static int32_t winRateOf(int64_t wins, int64_t battles);
  /// A name without a role row, with the rights of the viewer's own role row.
  static ArmyGroupMemberVo nameOnly(const std::string& name, const rt::Value& ownRow, const ArmyGroupData* rules);

private:
  void setRights(const rt::Value& ownRow, const ArmyGroupData* rules);
};

}  // namespace tarvek
