#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The corps: rules, emblems and permissions by rank, the player's membership, lists and techs.
class ArmyGroupData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::ArmyGroupData")

  rt::Value configInfo;         // 2900
  rt::Value getInfo;            // 2901: the player's membership
  rt::Value getList;            // 2915: list, totalPage
  rt::Value search;             // 2916: list, totalPage
  rt::Value getDetail;          // 2918: one corps
  rt::Value getMembersList;     // 2920: roleNames
  rt::Value getApplies;         // 2921: roleNames
  rt::Value tributeConfigInfo;  // 2930
  rt::Value scienceConfigInfo;  // 2940

  bool getIsEnableSetSloganRankList(int32_t position) const { return setSlogan_.count(position) != 0; }
  bool getIsEnableAgreeRefuse(int32_t position) const { return dealRequest_.count(position) != 0; }
  bool getIsEnableAttendBidMilitary(int32_t position) const { return attendBid_.count(position) != 0; }
  bool getIsEnableKickMember(int32_t position) const { return expelMember_.count(position) != 0; }
  /// The emblem row of a level from 1, or undefined.
  rt::Value getEmblem(int32_t level) const { return store::find(emblems_, level); }
  int32_t getMaxEmblemLevel() const { return maxEmblemLevel_; }
  rt::Value getTechConfig(int32_t type) const { return store::find(techs_, type); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable emblems_;
  int32_t maxEmblemLevel_ = 0;
  IntSet setSlogan_, dealRequest_, attendBid_, expelMember_;
  IntTable techs_;  // by addnType
};

}  // namespace tarvek
