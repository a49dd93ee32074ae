#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "module/armyGroup/ArmyGroupItemVo.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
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

private:
  const ArmyGroupData* store() const;
  rt::Value rowsOf(bool isSearch) const;
  rt::Value roleOf(const std::string& name) const;
};

}  // namespace tarvek
