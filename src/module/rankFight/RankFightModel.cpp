/*
 * Turns the arena's stored replies into the values and rows that the page draws. getNameList()
 * joins the two name lists for the role request, and getRankList() later looks each name up among
 * the role rows which that request brought. getRankVo() gathers the rank, merit, chances,
 * cool-down, offers and rows for one fill. Apart from the split kept by getNameList(), each query
 * reads the stores afresh, so its answer is as current as the last reply.
 */
#include "module/rankFight/RankFightModel.h"

#include <algorithm>

#include "data/BaseValueData.h"
#include "data/FightData.h"
#include "data/HeroData.h"
#include "data/RankFightData.h"
#include "data/RoleData.h"
#include "data/StoreTables.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/rankFight/RankFightConfig.h"
#include "module/util/Consumes.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

/// The list, or an empty one for anything else.
rt::Value orEmpty(const rt::Value& list) { return list.isArray() ? list : rt::Value::array(); }

}  // namespace

// Null while the model has no data source; callers turn that into an empty list, a zero or an
// undefined price.
RankFightData* RankFightModel::store() const { return data ? data->getSubData<RankFightData>() : nullptr; }

// Ten top names and five challenge names give fifteen names and a split of 10. A name in both
// lists is kept twice.
rt::Value RankFightModel::getNameList() {
  RankFightData* arena = store();
  if (!arena) return rt::Value::array();
  rt::Value names = rt::Value::array();
  const rt::Value top = orEmpty(arena->rankList);
  for (size_t i = 0; i < top.length(); ++i) names.push(top[i]);
  // The split changes only when a top list is really there; a missing one leaves the earlier
  // value.
  if (arena->rankList.isArray()) splitIndex_ = static_cast<int32_t>(top.length());
  const rt::Value area = orEmpty(arena->challengeList);
  for (size_t i = 0; i < area.length(); ++i) names.push(area[i]);
  return names;
}

// Builds one row from the stored role data, or gives null when there is none. It reads the stores
// without checking them, so it may be called only after getRankList() has found the arena store.
RankFightItemVoPtr RankFightModel::rowOf(const std::string& name, int32_t index, bool top,
                                         const std::string& hero) const {
  const rt::Value role = data->getSubData<RoleData>()->getRoleData(name);
  if (!role.isObject()) {
    rt::trace("rank fight: no role row for " + name + "; the row is left out");
    return nullptr;
  }
  auto vo = std::make_shared<RankFightItemVo>();
  vo->name = name;
  vo->rank = role["arenaRank"].toInt32();
  vo->level = role["level"].toInt32();
  const rt::Value model = ModelManager::getModel(role["modelId"].toInt32());
  vo->icon = model.isObject() ? store::textOf(model["iconSmall"]) : std::string();
  vo->integral = role["arenaExploit"].toInt32();
  const rt::Value beaten = store()->getInfo["roleNameList"];
  for (size_t i = 0; beaten.isArray() && i < beaten.length(); ++i)
    if (beaten[i].toString() == name) vo->isBeatMe = true;
  // The player's own row is marked in the challenge area alone. A player who is also in the top
  // list is therefore not marked twice, and ownPageIndex() leads to the challenge row.
  vo->isMySelf = !top && name == hero;
  vo->index = index;
  // Has to follow the rank assignment above, as the merit is looked up by that rank.
  vo->integralPerMinite = getBattleAchievement(vo->rank);
  const rt::Value cards = orEmpty(role["priorCardList"]);
  // A card without a known model is skipped, so cardList can be shorter than the role's own list.
  for (size_t i = 0; i < cards.length(); ++i)
    if (auto card = ModelManager::getCardModel(cards[i]["configId"].toInt32())) vo->cardList.push_back(card);
  return vo;
}

std::vector<RankFightItemVoPtr> RankFightModel::getRankList() const {
  std::vector<RankFightItemVoPtr> rows;
  RankFightData* arena = store();
  if (!arena) return rows;
  const std::string hero = data->getSubData<HeroData>()->name;
  // Rows come by name from the list each name was asked from, so a short or reordered reply cannot shift a
  // player into the other list.
  const rt::Value top = orEmpty(arena->rankList);
  const rt::Value area = orEmpty(arena->challengeList);
  // The split counts the names asked for, not the rows built. If one of ten top names has no role
  // row, nine rows remain, but the split stays 10 and the challengers still start at index 10, so
  // isTop() remains right for both groups.
  const int32_t split = static_cast<int32_t>(top.length());
  std::vector<RankFightItemVoPtr> tops, challengers;
  for (size_t i = 0; i < top.length(); ++i)
    if (auto vo = rowOf(top[i].toString(), static_cast<int32_t>(i), true, hero)) tops.push_back(vo);
  for (size_t i = 0; i < area.length(); ++i)
    if (auto vo = rowOf(area[i].toString(), split + static_cast<int32_t>(i), false, hero)) challengers.push_back(vo);
  // With no row on either side the list stays empty instead of holding a lone divider.
  if (tops.empty() && challengers.empty()) return rows;
  for (auto& vo : tops) vo->splitLineIndex = split;
  for (auto& vo : challengers) vo->splitLineIndex = split;
  rows = tops;
  auto divider = std::make_shared<RankFightItemVo>();
  divider->isSplitLine = true;
  rows.push_back(divider);
  rows.insert(rows.end(), challengers.begin(), challengers.end());
  return rows;
}

std::vector<RankFightAwardItemVoPtr> RankFightModel::getAwardList() const {
  std::vector<RankFightAwardItemVoPtr> list;
  RankFightData* arena = store();
  if (!arena) return list;
  const rt::Value offers = orEmpty(arena->exchangeConfigInfo);
  for (size_t i = 0; i < offers.length(); ++i) {
    const rt::Value offer = offers[i];
    // Other modules' offers share this table and are passed over.
    if (offer["associateModuleType"].toInt32() != RankFightConfig::ARENA_EXCHANGE_TYPE) continue;
    auto vo = std::make_shared<RankFightAwardItemVo>();
    vo->configId = offer["configId"].toInt32();
    vo->name = store::textOf(offer["lang"]);
    const rt::Value pay = orEmpty(offer["sourceConsumes"]);
    const rt::Value get = orEmpty(offer["targetConsumes"]);
    // Only the first entry on each side counts as price and yield; an empty side gives 0.
    vo->achievement = pay.length() > 0 ? pay[0]["amount"].toInt32() : 0;
    vo->itemNum = get.length() > 0 ? get[0]["amount"].toInt32() : 0;
    list.push_back(vo);
  }
  return list;
}

RankFightVoPtr RankFightModel::getRankVo() const {
  auto vo = std::make_shared<RankFightVo>();
  if (RankFightData* arena = store()) vo->currentRank = arena->getInfo["arenaRank"].toInt32();
  vo->accumulate = getAccumulate();
  vo->leftTimes = getLeftTimes();
  vo->cdTime = getCdTime();
  vo->awardList = getAwardList();
  vo->rankList = getRankList();
  return vo;
}

// Sorts the entries by rank and walks them from the largest down to the first that does not exceed
// the given rank. With entries for 1, 10 and 50, rank 20 skips 50 and takes 10. If that entry
// grants no merit, the walk goes on to the next smaller one; when none fits, the result is 0.
int32_t RankFightModel::getBattleAchievement(int32_t rank) const {
  RankFightData* arena = store();
  if (!arena) return 0;
  const rt::Value rewards = orEmpty(arena->configInfo["rankRewards"]);
  std::vector<rt::Value> entries;
  for (size_t i = 0; i < rewards.length(); ++i) entries.push_back(rewards[i]);
  // Sorted here because the walk below relies on ascending ranks, whatever order the configuration
  // has.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const rt::Value& a, const rt::Value& b) { return a["rank"].toInt32() < b["rank"].toInt32(); });
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if ((*it)["rank"].toInt32() > rank) continue;
    const rt::Value currency = orEmpty((*it)["rewards"]["currency"]);
    for (size_t i = 0; i < currency.length(); ++i)
      if (currency[i]["configId"].toInt32() == RankFightConfig::MERIT_TERM) return currency[i]["min"].toInt32();
  }
  return 0;
}

// Counts from the stored mark: with a length of 600 and a mark 200 seconds ago, 400 are left. At
// exactly 600 the difference is 0, and beyond that the result is held at 0 instead of turning
// negative.
int32_t RankFightModel::getCdTime() const {
  RankFightData* arena = store();
  if (!arena || !arena->getInfo.isObject()) return 0;
  const int32_t length = arena->configInfo["fightFailCD"].toInt32();
  const int32_t elapsed = ModelManager::getTime() - arena->getInfo["markCdTime"].toInt32();
  return elapsed > length ? 0 : length - elapsed;
}

rt::Value RankFightModel::getBuyCost() const {
  RankFightData* arena = store();
  // The number of purchases already made picks the price tier.
  return arena ? tierPrice(arena->configInfo["challengeCountConsumes"], getBoughtTimes()) : rt::Value();
}

// Unlike the price of chances, this one does not depend on earlier use: the first configured entry
// applies, or 0 without any.
int32_t RankFightModel::getClearCdCost() const {
  RankFightData* arena = store();
  if (!arena) return 0;
  const rt::Value prices = orEmpty(arena->configInfo["clearFightFailCDConsumes"]);
  return prices.length() > 0 ? prices[0]["amount"].toInt32() : 0;
}

// Without an arena store this is 0, which challenge() treats as no chances left.
int32_t RankFightModel::getLeftTimes() const {
  RankFightData* arena = store();
  return arena ? arena->getInfo["leftChallengeCount"].toInt32() : 0;
}

int32_t RankFightModel::getAccumulate() const { return data->getSubData<BaseValueData>()->battleAchievement; }

int32_t RankFightModel::getBoughtTimes() const {
  RankFightData* arena = store();
  return arena ? arena->getInfo["boughtChallengeCount"].toInt32() : 0;
}

int32_t RankFightModel::getFreeTimes() const {
  RankFightData* arena = store();
  return arena ? arena->configInfo["freeChallengeCountPerDay"].toInt32() : 0;
}

int32_t RankFightModel::getChallengeUnit() const {
  RankFightData* arena = store();
  return arena ? arena->configInfo["challengeCountUnit"].toInt32() : 0;
}

std::string RankFightModel::getConstruction() const {
  RankFightData* arena = store();
  return arena ? store::textOf(arena->configInfo["lang"]) : std::string();
}

// The -1 keeps a missing result apart from a real grant of 0, which meritNotice() announces.
int32_t RankFightModel::getResultMerit() const {
  const rt::Value result = data->getSubData<FightData>()->rewardsData;
  return result.isObject() ? termAmount(result["rewards"]["consumes"], RankFightConfig::MERIT_TERM) : -1;
}

int32_t RankFightModel::ownPageIndex(const std::vector<RankFightItemVoPtr>& rows, int32_t rowsInView) {
  const int32_t count = static_cast<int32_t>(rows.size());
  for (int32_t i = 0; i < count; ++i) {
    if (!rows[static_cast<size_t>(i)]->isMySelf) continue;
    const int32_t index = std::max(0, i - 1);
    if (index + rowsInView - 1 < count) return index;
    // A list shorter than the view would give a negative start, such as 3 - 4, and is held at 0.
    return std::max(0, count - rowsInView);
  }
  return -1;
}

}  // namespace tarvek
