#include "module/armyGroup/ArmyGroupModel.h"

#include "data/ArmyGroupData.h"
#include "data/BaseValueData.h"
#include "data/HeroData.h"
#include "data/RoleData.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/RowFields.h"
#include "util/ModelManager.h"
#include "data/StoreTables.h"

namespace tarvek {

const ArmyGroupData* ArmyGroupModel::store() const { return data ? data->getSubData<ArmyGroupData>() : nullptr; }

int32_t ArmyGroupModel::groupId() const {
  auto* s = store();
  return s ? s->getInfo["corpsId"].toInt32() : 0;
}

bool ArmyGroupModel::isAbleCreate() const {
  auto* s = store();
  return s && s->configInfo["createNeedRoleLevel"].toInt32() <= getHeroLevel();
}

bool ArmyGroupModel::isAbleJoin() const {
  auto* s = store();
  return s && s->configInfo["joinNeedRoleLevel"].toInt32() <= getHeroLevel();
}

std::string ArmyGroupModel::instruction() const {
  auto* s = store();
  return store::textOf(s ? s->configInfo["lang"] : rt::Value());
}

bool ArmyGroupModel::hasNewApply() const {
  auto* s = store();
  return s && s->getApplies["roleNames"].length() > 0;
}

std::string ArmyGroupModel::getHeroName() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->name : std::string();
}

int32_t ArmyGroupModel::getHeroLevel() const { return ModelManager::getHeroLevel(); }

rt::Value ArmyGroupModel::roleOf(const std::string& name) const {
  auto* roles = data ? data->getSubData<RoleData>() : nullptr;
  return roles ? roles->getRoleData(name) : rt::Value();
}

rt::Value ArmyGroupModel::getMyRole() const { return roleOf(getHeroName()); }

ArmyGroupMemberVo ArmyGroupModel::getMyVo() const {
  rt::Value own = getMyRole();
  ArmyGroupMemberVo vo = ArmyGroupMemberVo::fromRole(own, own, store(), ModelManager::getTime());
  if (vo.name.empty()) vo.name = getHeroName();
  return vo;
}

ArmyGroupItemVo ArmyGroupModel::getMyGroupVo() const {
  auto* s = store();
  if (!s) return {};
  return ArmyGroupItemVo::fromRow(s->getDetail, roleOf(s->getDetail["leaderRoleName"].toString()));
}

bool ArmyGroupModel::getIsAbleHandleRequest(int32_t rank) const {
  auto* s = store();
  return s && s->getIsEnableAgreeRefuse(rank);
}

bool ArmyGroupModel::getIsAbleKick(int32_t rank) const {
  auto* s = store();
  return s && s->getIsEnableKickMember(rank);
}

bool ArmyGroupModel::getIsEnableSetSloganRankList(int32_t rank) const {
  auto* s = store();
  return s && s->getIsEnableSetSloganRankList(rank);
}

std::vector<RichText> ArmyGroupModel::getNotifyArray() const {
  // By notice type: the text before the name, the field that names, the text after it.
  struct Form {
    int32_t type;
    const char *before, *field, *after;
  };
  static constexpr Form kForms[] = {
      {1, ArmyGroupConfig::NOTICE_ACCEPTED_1, "corpsName", ArmyGroupConfig::NOTICE_ACCEPTED_2},
      {2, ArmyGroupConfig::NOTICE_EXPELLED_1, "corpsName", ArmyGroupConfig::NOTICE_EXPELLED_2},
      {3, ArmyGroupConfig::NOTICE_LEADER_1, "operator", ArmyGroupConfig::NOTICE_LEADER_2},
  };
  std::vector<RichText> out;
  auto* s = store();
  if (!s) return out;
  rt::Value list = s->getInfo["notifyList"];
  for (size_t i = 0; i < list.length(); ++i) {
    RowFields fields(list[i], "notice");
    const int32_t type = fields.integer("noticeType");
    for (const Form& f : kForms)
      if (f.type == type) out.push_back(RichText().text(f.before).text(fields.text(f.field)).text(f.after));
  }
  return out;
}

rt::Value ArmyGroupModel::rowsOf(bool isSearch) const {
  auto* s = store();
  if (!s) return rt::Value::array();
  rt::Value list = (isSearch ? s->search : s->getList)["list"];
  return list.isArray() ? list : rt::Value::array();
}

int32_t ArmyGroupModel::getMaxPageNum(bool isSearch) const {
  auto* s = store();
  return s ? (isSearch ? s->search : s->getList)["totalPage"].toInt32() : 0;
}

std::vector<std::string> ArmyGroupModel::getGroupLeaderNameList(bool isSearch) const {
  std::vector<std::string> out;
  rt::Value rows = rowsOf(isSearch);
  for (size_t i = 0; i < rows.length(); ++i) {
    rt::Value leader = rows[i].isObject() ? rows[i]["leaderRoleName"] : rt::Value();
    if (!leader.isNullish()) out.push_back(leader.toString());
  }
  return out;
}

std::vector<ArmyGroupItemVo> ArmyGroupModel::getGroupList(bool isSearch) const {
  std::vector<ArmyGroupItemVo> out;
  rt::Value rows = rowsOf(isSearch);
  for (size_t i = 0; i < rows.length(); ++i) {
    if (!rows[i].isObject()) continue;
    out.push_back(ArmyGroupItemVo::fromRow(rows[i], roleOf(rows[i]["leaderRoleName"].toString())));
  }
  return out;
}

std::string ArmyGroupModel::getCreatConstruction() const {
  auto* s = store();
  std::string text = std::string(ArmyGroupConfig::CREATE_TITLE) + "\n";
  if (!s) return text;
  text += ArmyGroupConfig::CREATE_CONTENT_1 + std::to_string(s->configInfo["createNeedRoleLevel"].toInt32()) + "\n";
  rt::Value consumes = s->configInfo["createCorpsConsumes"];
  for (size_t i = 0; i < consumes.length(); ++i) {
    text += ArmyGroupConfig::NEED_COST + std::to_string(consumes[i]["amount"].toInt32()) +
            ModelManager::getCoinName(consumes[i]["term"].toInt32()) + "\n";
  }
  return text;
}

std::string ArmyGroupModel::getCreateErrorText() const {
  auto* s = store();
  if (!s) return ArmyGroupConfig::ERROR_1;
  if (getHeroLevel() < s->configInfo["createNeedRoleLevel"].toInt32()) return ArmyGroupConfig::ERROR_1;
  rt::Value consumes = s->configInfo["createCorpsConsumes"];
  if (consumes.length() == 0) return {};
  // Only the first price is compared; the server checks the rest.
  const int32_t term = consumes[0]["term"].toInt32();
  auto* values = data->getSubData<BaseValueData>();
  const int32_t held = values ? values->getValue(term) : 0;
  if (held < consumes[0]["amount"].toInt32()) return ModelManager::getCoinName(term) + ArmyGroupConfig::ERROR_2;
  return {};
}

int32_t ArmyGroupModel::maxLen(const char* key) { return ModelManager::getMaxLenData()[key].toInt32(); }

}  // namespace tarvek
