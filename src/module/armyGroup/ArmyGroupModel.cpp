/*
 * Answers the corps page's questions by reading the stores on each call and shaping raw rows into
 * view records; it keeps no results of its own. Queries on the corps go through store() and fall
 * back to a default, such as 0 or an empty list, when it is null. Small helpers carry the shared
 * steps: rowsOf picks the full list or the search, rowsOfNames joins names with their role rows,
 * and shopConfig feeds the shop and cool-down queries. Times are measured against
 * ModelManager::getTime(), so time-based answers hold only for the moment of the call.
 */
#include "module/armyGroup/ArmyGroupModel.h"

#include "data/ArmyGroupData.h"
#include "data/BaseValueData.h"
#include "data/HeroData.h"
#include "data/RoleData.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/RowFields.h"
#include "util/ModelManager.h"
#include "data/StoreTables.h"
#include "module/util/ScreenUtil.h"
#include "runtime/core/Trace.h"

#include <algorithm>
#include <climits>

namespace tarvek {

// Can be null, so callers test the result or pass it to code that does.
const ArmyGroupData* ArmyGroupModel::store() const { return data ? data->getSubData<ArmyGroupData>() : nullptr; }

int32_t ArmyGroupModel::groupId() const {
  auto* s = store();
  return s ? s->getInfo["corpsId"].toInt32() : 0;
}

// The required level itself is enough: a need of 20 lets level 20 through and stops level 19.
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

// Gives undefined without a role store. Callers must be ready for a name that has no row, as
// rowsOfNames is with its isObject test.
rt::Value ArmyGroupModel::roleOf(const std::string& name) const {
  auto* roles = data ? data->getSubData<RoleData>() : nullptr;
  return roles ? roles->getRoleData(name) : rt::Value();
}

rt::Value ArmyGroupModel::getMyRole() const { return roleOf(getHeroName()); }

int32_t ArmyGroupModel::getInfoRank() const {
  auto* s = store();
  return s ? s->getInfo["militaryRankType"].toInt32() : 0;
}

ArmyGroupMemberVo ArmyGroupModel::getMyVo() const {
  rt::Value own = getMyRole();
  // The own row is passed twice, as the row to show and as the viewer's row, so the rights are
  // those of the player's own rank.
  ArmyGroupMemberVo vo = ArmyGroupMemberVo::fromRole(own, own, store(), ModelManager::getTime());
  // Before the role row has come its name is empty; the hero store still knows who the player is.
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
  // The field is the key read from the notice itself: types 1 and 2 name a corps, type 3 the
  // operator. A type 1 notice with corpsName "Wolves" becomes NOTICE_ACCEPTED_1, "Wolves",
  // NOTICE_ACCEPTED_2. A new notice type needs one more line here.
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

// Both replies keep their rows under "list". A missing store or a list of another shape becomes an
// empty array, so callers loop without a check of their own.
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

// Names follow the row order and repeats are kept. Rows that are not objects or lack a leader are
// passed over, so positions here need not match those of getGroupList.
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
    // A skipped row leaves no gap, so an index in the result is not an index in the reply.
    if (!rows[i].isObject()) continue;
    out.push_back(ArmyGroupItemVo::fromRow(rows[i], roleOf(rows[i]["leaderRoleName"].toString())));
  }
  return out;
}

// The text grows line by line: title, required level, then one line per price entry. Without the
// store only the title line comes back.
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

// The level is tested before the price, so a player who lacks both is told about the level. A
// missing store gives the level message too, since nothing can be compared.
std::string ArmyGroupModel::getCreateErrorText() const {
  auto* s = store();
  if (!s) return ArmyGroupConfig::ERROR_1;
  if (getHeroLevel() < s->configInfo["createNeedRoleLevel"].toInt32()) return ArmyGroupConfig::ERROR_1;
  rt::Value consumes = s->configInfo["createCorpsConsumes"];
  if (consumes.length() == 0) return {};
  // Only the first price is compared; the server checks the rest.
  const int32_t term = consumes[0]["term"].toInt32();
  // data needs no null test here: store() found its result through data, and a null store has
  // already returned.
  auto* values = data->getSubData<BaseValueData>();
  const int32_t held = values ? values->getValue(term) : 0;
  // Holding exactly the price is enough: a price of 500 passes with 500 held and fails with 499,
  // naming the currency that falls short.
  if (held < consumes[0]["amount"].toInt32()) return ModelManager::getCoinName(term) + ArmyGroupConfig::ERROR_2;
  return {};
}

int32_t ArmyGroupModel::maxLen(const char* key) { return ModelManager::getMaxLenData()[key].toInt32(); }

}  // namespace tarvek

namespace tarvek {

namespace {

// A model that is missing or has no small picture gives "", which the view's showPicture takes as
// nothing to load.
std::string iconOf(int32_t modelId) {
  rt::Value model = ModelManager::getModel(modelId);
  return model.isObject() && model.has("iconSmall") ? model["iconSmall"].toString() : std::string();
}

/// "+" amount and currency of a reward entry {configId, min}.
std::string rewardText(const rt::Value& reward) {
  return "+" + std::to_string(reward["min"].toInt32()) + ModelManager::getCoinName(reward["configId"].toInt32());
}

/// The amount of the last entry of the term in a {term, amount} list; 0 without one.
int64_t amountOfTerm(const rt::Value& list, int32_t term, bool& found) {
  int64_t amount = 0;
  found = false;
  for (size_t i = 0; i < list.length(); ++i) {
    // The loop runs on after a match, so a repeated term takes its later amount: term 5 with 10
    // and then term 5 with 30 gives 30.
    if (list[i]["term"].toInt32() != term) continue;
    amount = list[i]["amount"].toInt32();
    found = true;
  }
  return amount;
}

}  // namespace

// Members and requests come in replies of the same shape, with the names under "roleNames". A
// reply that is not an object gives no names.
std::vector<std::string> ArmyGroupModel::namesOf(const rt::Value& reply) const {
  std::vector<std::string> out;
  rt::Value names = reply.isObject() ? reply["roleNames"] : rt::Value();
  for (size_t i = 0; i < names.length(); ++i) out.push_back(names[i].toString());
  return out;
}

std::vector<std::string> ArmyGroupModel::getMembersNameList() const {
  auto* s = store();
  return s ? namesOf(s->getMembersList) : std::vector<std::string>{};
}

std::vector<std::string> ArmyGroupModel::getAppliesNameList() const {
  auto* s = store();
  return s ? namesOf(s->getApplies) : std::vector<std::string>{};
}

std::vector<ArmyGroupMemberVo> ArmyGroupModel::rowsOfNames(const std::vector<std::string>& names) const {
  std::vector<ArmyGroupMemberVo> out;
  // The own row and the clock are read once before the loop, so all rows are built from the same
  // viewer rank and the same moment.
  const rt::Value own = getMyRole();
  const int64_t now = ModelManager::getTime();
  for (const auto& name : names) {
    rt::Value row = roleOf(name);
    if (row.isObject()) {
      out.push_back(ArmyGroupMemberVo::fromRole(row, own, store(), now));
    } else {
      // Still listed, so it can be answered or expelled by its name.
      rt::trace("army group: no role row for " + name + "; shown by name alone");
      out.push_back(ArmyGroupMemberVo::nameOnly(name, own, store()));
    }
  }
  return out;
}

std::vector<ArmyGroupMemberVo> ArmyGroupModel::getMemberList() const { return rowsOfNames(getMembersNameList()); }

std::vector<ArmyGroupMemberVo> ArmyGroupModel::getAppliesList() const { return rowsOfNames(getAppliesNameList()); }

std::vector<ArmyGroupTechItemVo> ArmyGroupModel::getTechList() const {
  std::vector<ArmyGroupTechItemVo> out;
  auto* s = store();
  if (!s) return out;
  rt::Value techs = s->getDetail["addnList"];
  for (size_t i = 0; i < techs.length(); ++i) {
    const rt::Value& tech = techs[i];
    ArmyGroupTechItemVo vo;
    vo.type = tech["addnType"].toInt32();
    vo.level = tech["level"].toInt32();
    // A tech without a configuration row stays in the list with its type and level; its texts and
    // picture remain empty.
    rt::Value config = s->getTechConfig(vo.type);
    if (config.isObject()) {
      vo.describe = store::textOf(config["lang"]);
      vo.icon = iconOf(config["modelId"].toInt32());
      rt::Value needs = config["maxContributes"];
      if (needs.isArray()) {
        // Entry level + 1 of the table is what the next level needs. With 5 entries, level 2 reads
        // entry 3 and shows for example "40/100", while level 4 would read entry 5, past the end,
        // and shows "max". Raising a level below -1 to -1 keeps the index from turning negative
        // before it becomes a size_t.
        const size_t next = static_cast<size_t>(std::max(vo.level, -1) + 1);
        vo.contribution = next < needs.length()
                              ? std::to_string(tech["contribute"].toInt32()) + "/" + std::to_string(needs[next].toInt32())
                              : std::string("max");
      }
    }
    out.push_back(std::move(vo));
  }
  return out;
}

std::vector<ArmyGroupTechDonateItemVo> ArmyGroupModel::getDonateList() const {
  std::vector<ArmyGroupTechDonateItemVo> out;
  auto* s = store();
  if (!s) return out;
  rt::Value options = s->tributeConfigInfo, caps = s->configInfo["maxDonateConsumes"];
  // The options and the caps are both needed: without caps the amount left for an option could not
  // be worked out.
  if (!options.isArray() || !caps.isArray()) return out;
  rt::Value donated = s->getInfo["donateInfo"];
  for (size_t i = 0; i < options.length(); ++i) {
    const rt::Value& row = options[i];
    ArmyGroupTechDonateItemVo vo;
    vo.id = row["configId"].toInt32();
    vo.icon = iconOf(row["modelId"].toInt32());
    vo.btnLabel = store::textOf(row["lang"]);
    // Only the first cost entry counts, and its currency also picks the cap and the amount already
    // donated.
    rt::Value cost = row["consumes"].length() > 0 ? row["consumes"][0] : rt::Value();
    vo.currencyTerm = cost["term"].toInt32();
    vo.currencyAmount = cost["amount"].toInt32();
    // The currency alone decides the kind of option: gold means a typed amount, any other term a
    // fixed one.
    vo.isFixed = vo.currencyTerm != ArmyGroupConfig::kGoldTerm;
    vo.text3 = ArmyGroupConfig::COST + std::to_string(vo.currencyAmount) + ModelManager::getCoinName(vo.currencyTerm);
    rt::Value rewards = row["rewards"]["currency"];
    if (rewards.length() > 0) vo.text1 = rewardText(rewards[0]);
    if (rewards.length() > 1) vo.text2 = rewardText(rewards[1]);
    bool capped = false, gave = false;
    // A currency without a cap entry counts as a cap of 0, so its option stays listed with nothing
    // left to give. A cap of 1000 with 300 donated leaves 700.
    const int64_t cap = amountOfTerm(caps, vo.currencyTerm, capped);
    const int64_t given = amountOfTerm(donated, vo.currencyTerm, gave);
    // More given than the cap (a lowered cap) leaves nothing, not a negative amount.
    vo.maxDonate = static_cast<int32_t>(std::clamp<int64_t>(cap - given, 0, INT32_MAX));
    out.push_back(std::move(vo));
  }
  return out;
}

// A configuration row for the shop's tech is all this asks for; the level of that tech plays no
// part.
bool ArmyGroupModel::getIsEnableShop() const { return shopConfig().isObject(); }

int32_t ArmyGroupModel::getMoney() const {
  auto* values = data ? data->getSubData<BaseValueData>() : nullptr;
  return values ? values->money : 0;
}

// This one row holds the goods, the length of the exchange cool-down and the price of ending it.
rt::Value ArmyGroupModel::shopConfig() const {
  auto* s = store();
  return s ? s->getTechConfig(ArmyGroupConfig::kShopTech) : rt::Value();
}

std::vector<ArmyGroupShopItemVo> ArmyGroupModel::getShopList() const {
  std::vector<ArmyGroupShopItemVo> out;
  auto* s = store();
  rt::Value config = shopConfig();
  if (!s || !config.isObject()) return out;
  // The configuration describes the goods, while the corps state names by id those on sale now;
  // the loop joins the two.
  rt::Value goods = config["exchangeItems"], onSale = s->getInfo["currentGoodsList"];
  for (size_t i = 0; i < onSale.length(); ++i) {
    const int32_t id = onSale[i].toInt32();
    rt::Value row;
    // The search ends at the first goods row with the id, so a later duplicate is ignored.
    for (size_t k = 0; k < goods.length() && !row.isObject(); ++k)
      if (goods[k]["itemConfigId"].toInt32() == id) row = goods[k];
    if (!row.isObject()) continue;
    const int32_t kind = row["spriteType"].toInt32(), sprite = row["spriteConfigId"].toInt32();
    ArmyGroupShopItemVo vo;
    // The sprite type picks the table in which the sprite id is looked up. An unknown type, or an
    // id the lookup does not find, leaves cardItemVo null; the goods are then logged and dropped,
    // so listed goods have something to draw.
    if (kind == 1) vo.cardItemVo = ModelManager::getCardModel(sprite);
    else if (kind == 2) vo.cardItemVo = ModelManager::getRuneModel(sprite);
    if (!vo.cardItemVo) {
      rt::trace("army group: shop goods " + std::to_string(id) + " of sprite type " + std::to_string(kind) +
                " is neither a card (1) nor a rune (2); left out");
      continue;
    }
    vo.configId = id;
    rt::Value price = row["consumes"].length() > 0 ? row["consumes"][0] : rt::Value();
    if (price.isObject())
      vo.cost = std::to_string(price["amount"].toInt32()) + ModelManager::getCoinName(price["term"].toInt32());
    out.push_back(std::move(vo));
  }
  return out;
}

// The level is the corps's own progress, found in its tech list and not in the configuration; 0
// when the shop's tech is not listed.
int32_t ArmyGroupModel::getShopLevel() const {
  auto* s = store();
  rt::Value techs = s ? s->getDetail["addnList"] : rt::Value();
  for (size_t i = 0; i < techs.length(); ++i)
    if (techs[i]["addnType"].toInt32() == ArmyGroupConfig::kShopTech) return techs[i]["level"].toInt32();
  return 0;
}

int32_t ArmyGroupModel::getShopBuyLeftTimeValue() const {
  auto* s = store();
  rt::Value config = shopConfig();
  if (!s || !config.isObject()) return 0;
  // markCdTime is taken as the start of the cool-down. Started 600 seconds ago with an exchangeCd
  // of 3600, it has 3000 left. A start ahead of the clock makes elapsed negative and the rest
  // longer than the cool-down, which is why the result is worked out in 64 bits and capped at
  // INT32_MAX.
  const int64_t elapsed = int64_t{ModelManager::getTime()} - s->getInfo["markCdTime"].toInt32();
  const int64_t cd = config["exchangeCd"].toInt32();
  return elapsed > cd ? 0 : static_cast<int32_t>(std::min<int64_t>(cd - elapsed, INT32_MAX));
}

std::string ArmyGroupModel::getShopBuyLeftTime() const { return ModelManager::getFormatTime(getShopBuyLeftTimeValue()); }

// The sign is kept: a refresh due at 1000 gives -10 at 1010, which tells a passed refresh from
// none set. 0 also comes up in the very second of the refresh.
int32_t ArmyGroupModel::getShopLeftRefreshTimeValue() const {
  auto* s = store();
  const int64_t next = s ? s->getInfo["nextRefreshTime"].toInt32() : 0;
  if (next <= 0) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(next - ModelManager::getTime(), INT32_MIN, INT32_MAX));
}

std::string ArmyGroupModel::getShopLeftRefreshTime() const {
  // The text has no use for a negative time, so a passed refresh is formatted as 0.
  return ModelManager::getFormatTime(std::max(getShopLeftRefreshTimeValue(), 0));
}

// The price is worked out from the seconds left at the call, the unit length and the amount per
// unit, so a price kept from earlier may no longer hold.
int64_t ArmyGroupModel::getClearCDPrice() const {
  rt::Value config = shopConfig();
  rt::Value unit = config["consumes"].length() > 0 ? config["consumes"][0] : rt::Value();
  return coolDownPrice(getShopBuyLeftTimeValue(), config["second"].toInt32(), unit["amount"].toInt32());
}

bool ArmyGroupModel::getIsEnableClearCD() const { return shopConfig()["second"].toInt32() > 0; }

// Without a shop configuration the text is empty; with one that has no price it is the bare label.
// Otherwise the amount comes from getClearCDPrice and the currency from the same first price
// entry.
std::string ArmyGroupModel::getClearCDCost() const {
  rt::Value config = shopConfig();
  if (!config.isObject()) return {};
  std::string text = ArmyGroupConfig::NEED_COST;
  if (config["consumes"].length() == 0) return text;
  const int32_t term = config["consumes"][0]["term"].toInt32();
  return text + std::to_string(getClearCDPrice()) + ModelManager::getCoinNameUnit(term) + ModelManager::getCoinName(term);
}

ArmyGroupEmblemVo ArmyGroupModel::getEmblemVo() const {
  ArmyGroupEmblemVo vo;
  auto* s = store();
  const ArmyGroupItemVo corps = getMyGroupVo();
  vo.currentLevel = corps.emblemLevel;
  vo.currentIcon = corps.icon;
  // Whether a row exists for the level one above decides if the emblem can still rise.
  rt::Value next = s ? s->getEmblem(vo.currentLevel + 1) : rt::Value();
  if (!next.isObject()) {
    // At the top the next emblem repeats the current one and content stays empty. The equal levels
    // are the sign showEmblemUpgrade goes by.
    vo.nextLevel = vo.currentLevel;
    vo.nextIcon = vo.currentIcon;
    vo.title = ArmyGroupConfig::CONTENT_5;
    return vo;
  }
  vo.nextLevel = vo.currentLevel + 1;
  vo.nextIcon = iconOf(next["modelId"].toInt32());
  // From here content gathers one line per fact: the first cost entry if there is one, the added
  // member places, then each currency reward.
  rt::Value cost = next["consumes"].length() > 0 ? next["consumes"][0] : rt::Value();
  if (cost.isObject()) {
    vo.content += std::string(ArmyGroupConfig::CONTENT_1) + " " + std::to_string(cost["amount"].toInt32()) + " " +
                  ModelManager::getCoinName(cost["term"].toInt32()) + "\n";
  }
  vo.content += std::string(ArmyGroupConfig::CONTENT_2) + " " + std::to_string(next["addMemberTopLimitCount"].toInt32()) +
                " " + ArmyGroupConfig::CONTENT_4 + "\n";
  rt::Value rewards = next["rewards"]["currency"];
  for (size_t i = 0; i < rewards.length(); ++i) {
    vo.content += std::string(ArmyGroupConfig::CONTENT_3) + " " + std::to_string(rewards[i]["min"].toInt32()) + " " +
                  ModelManager::getCoinName(rewards[i]["configId"].toInt32()) + "\n";
  }
  // s cannot be null here, because next was read from it and is an object.
  vo.title = ArmyGroupConfig::TITLE_1 + std::to_string(vo.currentLevel) + ArmyGroupConfig::TITLE_2 +
             std::to_string(s->getMaxEmblemLevel()) + ArmyGroupConfig::TITLE_3;
  return vo;
}

// Flattens the configured sets into one list, set after set. Sets the corps has not reached are
// included and marked, so the player can see what is still locked.
std::vector<ArmyGroupEmblemCell> ArmyGroupModel::getChangeEmblemList() const {
  std::vector<ArmyGroupEmblemCell> out;
  auto* s = store();
  if (!s) return out;
  const int32_t level = getMyGroupVo().emblemLevel;
  rt::Value sets = s->configInfo["optionEmblemSet"];
  for (size_t i = 0; i < sets.length(); ++i) {
    rt::Value ids = sets[i]["emblemSet"];
    for (size_t k = 0; k < ids.length(); ++k) {
      ArmyGroupEmblemCell cell;
      // Reaching the set's level is enough: at emblem level 3 the sets for 1 and 3 are enabled and
      // a set for 5 is not.
      cell.isEnable = sets[i]["emblemLevel"].toInt32() <= level;
      cell.modelId = ids[k].toInt32();
      cell.icon = iconOf(cell.modelId);
      out.push_back(std::move(cell));
    }
  }
  return out;
}

}  // namespace tarvek
