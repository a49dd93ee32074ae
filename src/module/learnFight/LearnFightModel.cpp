/*
 * Turns the raw store tables into what the sparring window draws: opponent rows, counters, prices
 * and exchange entries. Its getters read the stores on each call, so results are only as fresh as
 * the last reply, and lists come back as new objects. Exchange entries are split into single cards
 * and packs, each given its lock and taken state by itemOf. locks and justUnlocked compare two
 * such lists over time, to tell which entry a refresh has unlocked.
 */
#include "module/learnFight/LearnFightModel.h"

#include "data/BaseValueData.h"
#include "data/FightData.h"
#include "data/LearnFightData.h"
#include "data/RoleData.h"
#include "data/StoreTables.h"
#include "module/learnFight/LearnFightConfig.h"
#include "module/util/Consumes.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

/// The list, or an empty one for anything else.
rt::Value orEmpty(const rt::Value& list) { return list.isArray() ? list : rt::Value::array(); }

// Only the first price entry is used: an amount of 50 gives "50" followed directly by the coin's
// name. An empty or missing price gives an empty text.
std::string costOf(const rt::Value& consumes) {
  if (!consumes.isArray() || consumes.length() == 0) return "";
  return std::to_string(consumes[0]["amount"].toInt32()) + ModelManager::getCoinName(consumes[0]["term"].toInt32());
}

}  // namespace

LearnFightData* LearnFightModel::store() const { return data ? data->getSubData<LearnFightData>() : nullptr; }

// Gives an array in every case, so callers can loop over it or send it without a check.
rt::Value LearnFightModel::getNames() const {
  LearnFightData* learn = store();
  return learn && learn->getListData.isArray() ? learn->getListData : rt::Value::array();
}

// Rows follow the order of the names but may be fewer, since a name without a role row is skipped.
// Without a sparring store there are no names, so the loop never reaches learn.
std::vector<LearnFightItemVoPtr> LearnFightModel::getList() const {
  std::vector<LearnFightItemVoPtr> rows;
  const rt::Value names = getNames();
  const RoleData* roles = data->getSubData<RoleData>();
  const LearnFightData* learn = store();
  for (size_t i = 0; i < names.length(); ++i) {
    const std::string name = names[i].toString();
    const rt::Value role = roles->getRoleData(name);
    if (!role.isObject()) {
      rt::trace("learn fight: no role row for " + name + "; the opponent is left out");
      continue;
    }
    auto vo = std::make_shared<LearnFightItemVo>();
    vo->name = name;
    vo->rank = role["arenaRank"].toInt32();
    // Index 0 is a valid fragment, so a missing index is ruled out separately instead of being
    // read as a number.
    vo->hasChip = !role["fragmentIndex"].isNullish() && role["fragmentIndex"].toInt32() >= 0;
    vo->level = role["level"].toInt32();
    vo->isWin = learn->defeatedRoleSetDic.count(name) > 0;
    const rt::Value cards = orEmpty(role["priorCardList"]);
    for (size_t c = 0; c < cards.length(); ++c)
      if (auto card = ModelManager::getCardModel(cards[c]["configId"].toInt32())) vo->cardList.push_back(card);
    rows.push_back(vo);
  }
  return rows;
}

int32_t LearnFightModel::getLeftTimes() const {
  LearnFightData* learn = store();
  return learn ? learn->getInfoData["leftLearnCount"].toInt32() : 0;
}

int32_t LearnFightModel::getFreeTimes() const {
  LearnFightData* learn = store();
  return learn ? learn->configData["freeLearnCountPerDay"].toInt32() : 0;
}

int32_t LearnFightModel::getBuyCount() const {
  LearnFightData* learn = store();
  return learn ? learn->getInfoData["boughtLearnCount"].toInt32() : 0;
}

// The price depends on how many chances were already bought. Without a store the value is empty,
// which buyChance takes as nothing to offer.
rt::Value LearnFightModel::getCost() const {
  LearnFightData* learn = store();
  return learn ? tierPrice(learn->configData["learnCountConsumes"], getBuyCount()) : rt::Value();
}

// Counts from the last refresh mark: a mark of 1000 with a cool-down of 600 leaves 400 at time
// 1200, and at 1700 the -100 becomes 0. Before any info has arrived it is 0 as well.
int32_t LearnFightModel::getLeftTime() const {
  LearnFightData* learn = store();
  if (!learn || !learn->getInfoData.isObject()) return 0;
  const int32_t left = learn->getInfoData["markCdTime"].toInt32() + learn->configData["refurbishCD"].toInt32() -
                       ModelManager::getTime();
  return left < 0 ? 0 : left;
}

int32_t LearnFightModel::getIntegral() const { return data->getSubData<BaseValueData>()->integral; }

std::string LearnFightModel::getConstruction() const {
  LearnFightData* learn = store();
  return learn ? store::textOf(learn->configData["lang"]) : std::string();
}

// Uses -1 for a missing result, to keep it apart from a battle that gave zero points.
int32_t LearnFightModel::getResultPoints() const {
  const rt::Value result = data->getSubData<FightData>()->rewardsData;
  return result.isObject() ? termAmount(result["rewards"]["consumes"], LearnFightConfig::POINTS_TERM) : -1;
}

// An entry is locked unless its id is among the activated ones. The store is not checked here;
// callers only come with entries that exchangeEntries took from it.
LearnFightIntegralItemVoPtr LearnFightModel::itemOf(const rt::Value& entry) const {
  const LearnFightData* learn = store();
  auto vo = std::make_shared<LearnFightIntegralItemVo>();
  vo->configId = entry["configId"].toInt32();
  vo->isLocked = learn->exchangeActivedDic.count(vo->configId) == 0;
  vo->hasGetRewards = learn->exchangeHasGetDic.count(vo->configId) > 0;
  vo->costDescribe = costOf(entry["consumes"]);
  return vo;
}

std::vector<rt::Value> LearnFightModel::exchangeEntries(bool packages) const {
  std::vector<rt::Value> out;
  LearnFightData* learn = store();
  const rt::Value entries = learn ? orEmpty(learn->exchangeConfigData) : rt::Value::array();
  for (size_t i = 0; i < entries.length(); ++i)
    if (entries[i]["isPackageExchange"].toBoolean() == packages) out.push_back(entries[i]);
  return out;
}

// An entry without a card is left out, so an index in this list need not match the one in the
// configuration. When several cards are listed, the first stands for the entry.
LearnFightIntegralList LearnFightModel::getIntegralList() const {
  LearnFightIntegralList list;
  for (const rt::Value& entry : exchangeEntries(false)) {
    const rt::Value cards = orEmpty(entry["rewards"]["card"]);
    if (cards.length() == 0) {
      rt::trace("learn fight: exchange item " + std::to_string(entry["configId"].toInt32()) +
                " offers no card; it is left out");
      continue;
    }
    auto vo = itemOf(entry);
    vo->cardVo = ModelManager::getCardModel(cards[0]["configId"].toInt32());
    list.push_back(vo);
  }
  return list;
}

LearnFightIntegralList LearnFightModel::getIntegralUpList() const {
  LearnFightIntegralList list;
  for (const rt::Value& entry : exchangeEntries(true)) {
    auto vo = itemOf(entry);
    const rt::Value price = orEmpty(entry["consumes"]);
    vo->integral = price.length() > 0 ? price[0]["amount"].toInt32() : 0;
    vo->name = store::textOf(entry["lang"]);
    vo->icon = store::textOf(entry["icon"]);
    // Taken before the push, so it counts packs only: a card, a pack, a card and a pack give the
    // two packs 0 and 1.
    vo->backFrame = static_cast<int32_t>(list.size());
    list.push_back(vo);
  }
  return list;
}

// Keyed by id and not by position, so a list that changes length or order can still be compared.
LearnFightModel::Locks LearnFightModel::locks(const LearnFightIntegralList& list) {
  Locks out;
  for (const auto& vo : list) out[vo->configId] = vo->isLocked;
  return out;
}

// Finds the first entry that was locked in the snapshot and is open now. If 3 was open and 4
// locked, and both are now open, the index of 4 is returned. An id missing from the snapshot does
// not count, so an empty snapshot reports nothing.
int32_t LearnFightModel::justUnlocked(const LearnFightIntegralList& list, const Locks& snapshot) {
  for (size_t i = 0; i < list.size(); ++i) {
    auto was = snapshot.find(list[i]->configId);
    if (!list[i]->isLocked && was != snapshot.end() && was->second) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace tarvek
