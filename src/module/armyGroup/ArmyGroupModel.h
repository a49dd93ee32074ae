#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "module/armyGroup/ArmyGroupEmblemVo.h"
#include "module/armyGroup/ArmyGroupItemVo.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
#include "module/armyGroup/ArmyGroupShopItemVo.h"
#include "module/armyGroup/ArmyGroupTechDonateItemVo.h"
#include "module/armyGroup/ArmyGroupTechItemVo.h"
#include "module/util/RichText.h"
#include "orvel/game/Model.h"

namespace tarvek {

class ArmyGroupData;

/// Read-only queries of the corps page over the stores.
class ArmyGroupModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The player's corps; 0 or less: none.
  int32_t groupId() const;
  bool hasGroup() const { return groupId() > 0; }
  bool isAbleCreate() const;
  bool isAbleJoin() const;
  /// The corps introduction.
  std::string instruction() const;
  /// The last request list named somebody.
  bool hasNewApply() const;

  std::string getHeroName() const;
  int32_t getHeroLevel() const;
  /// The player's own role row as last received.
  rt::Value getMyRole() const;
  /// The player's rank as the corps state gives it.
  int32_t getInfoRank() const;
  ArmyGroupMemberVo getMyVo() const;
  ArmyGroupItemVo getMyGroupVo() const;
  bool getIsAbleHandleRequest(int32_t rank) const;
  bool getIsAbleKick(int32_t rank) const;
  bool getIsEnableSetSloganRankList(int32_t rank) const;
  /// One alert text per notice of the last corps state, in list order; unknown types give none.
  std::vector<RichText> getNotifyArray() const;

  /// The page count of the full list or of the search result; 0 before either has come.
  int32_t getMaxPageNum(bool isSearch) const;
  std::vector<std::string> getGroupLeaderNameList(bool isSearch) const;
  std::vector<ArmyGroupItemVo> getGroupList(bool isSearch) const;
  /// What a new corps needs, one requirement a line.
  std::string getCreatConstruction() const;
  /// Why the player cannot create a corps, or "".
  std::string getCreateErrorText() const;
  /// A length limit of the settings, in multibyte bytes; 0 without one.
  static int32_t maxLen(const char* key);

  // Members and join requests: the names of the last 2920 and 2921, and one row per name in that order
  // (a name whose role row never arrived gives its name alone).
  std::vector<std::string> getMembersNameList() const;
  std::vector<std::string> getAppliesNameList() const;
  std::vector<ArmyGroupMemberVo> getMemberList() const;
  std::vector<ArmyGroupMemberVo> getAppliesList() const;

  // Tech and tribute.
  std::vector<ArmyGroupTechItemVo> getTechList() const;
  /// One per tribute option in configuration order; none without the options or the daily caps.
  std::vector<ArmyGroupTechDonateItemVo> getDonateList() const;
  bool getIsEnableShop() const;
  int32_t getMoney() const;

  // The shop (the type-30 tech) against the server clock.
  /// The goods on sale in order; ids without a goods row, and goods neither card nor rune, are left out.
  std::vector<ArmyGroupShopItemVo> getShopList() const;
  int32_t getShopLevel() const;
  int32_t getShopBuyLeftTimeValue() const;
  std::string getShopBuyLeftTime() const;
  /// Below 0 once the refresh time has passed; 0 without one.
  int32_t getShopLeftRefreshTimeValue() const;
  std::string getShopLeftRefreshTime() const;
  /// The price of ending the exchange cool-down now, in the unit's currency; 0 with no unit length.
  int64_t getClearCDPrice() const;
  /// Without a unit length of seconds there is no price to pay for the cool-down.
  bool getIsEnableClearCD() const;
  std::string getClearCDCost() const;

  // Emblems.
  ArmyGroupEmblemVo getEmblemVo() const;
  std::vector<ArmyGroupEmblemCell> getChangeEmblemList() const;

private:
  std::vector<std::string> namesOf(const rt::Value& reply) const;
  std::vector<ArmyGroupMemberVo> rowsOfNames(const std::vector<std::string>& names) const;
  rt::Value shopConfig() const;
  const ArmyGroupData* store() const;
  rt::Value rowsOf(bool isSearch) const;
  rt::Value roleOf(const std::string& name) const;
};

}  // namespace tarvek
