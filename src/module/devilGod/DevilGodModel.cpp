/*
 * Turns the records held in the data stores into display objects for the devil-god pages. Nothing
 * is cached: a call reads the stores again and returns new objects, so a result is a snapshot and
 * its seconds left count from the clock at that call. A missing record mostly leaves the defaults
 * of the display object in place instead of failing. The rank list and the player's own row pass
 * through the same row builder, while the trophies are joined from three separate tables in a
 * fixed order.
 */
#include "module/devilGod/DevilGodModel.h"

#include "data/DevilData.h"
#include "data/HeroData.h"
#include "data/RoleData.h"
#include "data/StoreTables.h"
#include "module/devilGod/DevilGodConfig.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

/// Seconds left of a span that started at `since`: 0 once it is over.
int32_t leftOf(int32_t now, int32_t since, int32_t span) {
  // The subtraction is done in 64 bits so that two distant 32-bit times cannot overflow. With now
  // 1000, since 940 and span 100, elapsed is 60 and 40 is returned. A start ahead of the clock
  // gives more than the span: since 1010 returns 110.
  const int64_t elapsed = int64_t(now) - since;
  return elapsed > span ? 0 : static_cast<int32_t>(span - elapsed);
}

// A row always carries its name. Without role infos, or for a name they do not hold, the other
// fields keep their defaults, so rank 0 and an empty asset mark a row that has nothing but a name.
DevilRankItemVoPtr rankRow(const RoleData* roles, const std::string& name, bool withRoles) {
  auto vo = std::make_shared<DevilRankItemVo>();
  vo->name = name;
  const rt::Value role = withRoles && roles ? roles->getRoleData(name) : rt::Value();
  if (!role.isObject()) return vo;
  vo->level = role["level"].toInt32();
  const rt::Value model = ModelManager::getModel(role["modelId"].toInt32());
  if (model.isObject()) vo->asset = store::textOf(model["iconSmall"]);
  vo->rank = role["rockyFightRank"].toInt32();
  vo->achievement = role["rockyFightExploit"].toInt32();
  const rt::Value cards = role["priorCardList"];
  for (size_t i = 0; i < cards.length(); ++i) {
    const rt::Value card = cards.at(i);
    if (card.isNullish()) continue;
    // Cards without a model are left out, so the list holds no null pointers.
    if (auto c = ModelManager::getCardModel(card["configId"].toInt32())) vo->priorityCards.push_back(c);
  }
  return vo;
}

/// The first currency entry of a reward record, undefined when it has none.
rt::Value firstCurrency(const rt::Value& rewards) { return rewards["currency"].at(0); }

}  // namespace

// Filled in independent steps, each guarded by its own record, so a missing configuration row
// still leaves the hit points and the cool-down usable.
std::shared_ptr<DevilGodVo> DevilGodModel::getDevilGodVo() const {
  auto vo = std::make_shared<DevilGodVo>();
  auto* devil = data->getSubData<DevilData>();
  const rt::Value boss = devil->devilListData;
  if (!boss.isObject()) return vo;
  const int32_t now = ModelManager::getTime();
  vo->fightValue = boss["leftHp"].toInt32();
  vo->maxFightValue = boss["initHp"].toInt32();
  const rt::Value model = ModelManager::getModel(boss["modelId"].toInt32());
  if (model.isObject()) vo->url = store::textOf(model["iconMedium"]);
  const rt::Value cards = boss["exploitCardConfigIdList"];
  // The cards are taken as a pair: a list of one leaves both pointers null.
  if (cards.length() >= 2) {
    vo->card1 = ModelManager::getCardModel(cards.at(0).toInt32());
    vo->card2 = ModelManager::getCardModel(cards.at(1).toInt32());
  }
  // The end time needs two records: the moment of appearance comes from the boss, the length of
  // the stay from its configuration row.
  const rt::Value row = devil->getConfigInfo(boss["configId"].toInt32());
  if (row.isObject()) {
    vo->endTime = leftOf(now, boss["appearTime"].toInt32(), row["existedSeconds"].toInt32());
    vo->name = store::textOf(row["lang"]);
  }
  const rt::Value info = devil->getInfoData;
  if (info.isObject()) {
    vo->achievement = info["exploit"].toInt32();
    vo->cdLeftTime = leftOf(now, info["markCdTime"].toInt32(), info["rockyCD"].toInt32());
  }
  const rt::Value global = devil->globalConfigData;
  if (global.isObject()) {
    const rt::Value consume = global["consumes"].at(0);
    if (consume.isObject()) vo->costValue = consume["amount"].toInt32();
    vo->costTime = global["second"].toInt32();
  }
  return vo;
}

std::string DevilGodModel::getConstruction() const {
  return store::textOf(data->getSubData<DevilData>()->globalConfigData["lang"]);
}

// An empty rank list still gives an object with the player's own row, which differs from the null
// given when no list is held.
std::shared_ptr<DevilGodRankVo> DevilGodModel::getDevilGodRankVo(bool withRoles) const {
  const rt::Value names = data->getSubData<DevilData>()->rankListData;
  if (!names.isArray()) return nullptr;
  auto* roles = data->getSubData<RoleData>();
  auto vo = std::make_shared<DevilGodRankVo>();
  for (size_t i = 0; i < names.length(); ++i) vo->rankList.push_back(rankRow(roles, names.at(i).toString(), withRoles));
  vo->myRank = rankRow(roles, data->getSubData<HeroData>()->name, withRoles);
  return vo;
}

std::vector<DevilWarTrophiesItemVoPtr> DevilGodModel::getWarTrophiesList() const {
  std::vector<DevilWarTrophiesItemVoPtr> rows;
  auto* devil = data->getSubData<DevilData>();
  const rt::Value ranks = devil->exploitData;
  for (size_t i = 0; i < ranks.length(); ++i) {
    const rt::Value entry = ranks.at(i);
    const rt::Value rewards = entry["rewards"];
    if (!rewards.isObject()) continue;
    auto row = std::make_shared<DevilWarTrophiesItemVo>();
    row->rank = entry["rank"].toInt32();
    row->describe = DevilGodConfig::ROCKY_RANK + std::to_string(row->rank) + DevilGodConfig::ROCKY_RANK_UNIT;
    const rt::Value card = rewards["card"].at(0);
    const rt::Value currency = firstCurrency(rewards);
    // A card takes precedence over a currency, and an entry with neither is dropped. A currency of
    // another type than the two named below keeps its row, with an empty reward text.
    if (card.isObject()) {
      row->cardVo = ModelManager::getCardModel(card["configId"].toInt32());
      row->reward = (row->cardVo ? row->cardVo->name() : std::string()) + DevilGodConfig::CARD_NAME;
    } else if (currency.isObject()) {
      row->rewardType = currency["configId"].toInt32();
      const std::string amount = std::to_string(currency["min"].toInt32());
      if (row->rewardType == 1) row->reward = DevilGodConfig::COIN_NAME + std::string("x") + amount;
      else if (row->rewardType == 4) row->reward = DevilGodConfig::MAGIC_TICKET_NAME + std::string("x") + amount;
    } else {
      continue;
    }
    rows.push_back(row);
  }

  const rt::Value boss = devil->getConfigInfo(devil->devilListData["configId"].toInt32());
  const rt::Value fatal = boss["fatalAttackRewards"];
  // The row's rank stays 0, and the row is added even when no currency is found, then with an
  // empty reward text.
  if (boss.isObject() && fatal.isObject()) {
    auto row = std::make_shared<DevilWarTrophiesItemVo>();
    row->rewardType = 1;
    row->describe = DevilGodConfig::ROCKY_LAST_FIGHT;
    const rt::Value currency = firstCurrency(fatal);
    if (currency.isObject()) row->reward = std::to_string(currency["min"].toInt32()) + DevilGodConfig::COIN_NAME;
    rows.push_back(row);
  }

  const rt::Value tiers = devil->globalConfigData["exploitRewardsList"];
  for (size_t i = 0; i < tiers.length(); ++i) {
    const rt::Value tier = tiers.at(i);
    const rt::Value currency = firstCurrency(tier["rewards"]);
    // Unlike the last-hit row, a tier without a currency is skipped altogether.
    if (!currency.isObject()) continue;
    auto row = std::make_shared<DevilWarTrophiesItemVo>();
    row->rewardType = 1;
    row->reward = std::to_string(currency["min"].toInt32()) + DevilGodConfig::COIN_NAME;
    const int32_t max = tier["exploitMax"].toInt32();
    // The upper bound is exclusive: exploitMin 100 with exploitMax 200 reads "100-199". A bound of
    // 0 or less marks an open tier, which shows its minimum followed by the unit text.
    row->describe = DevilGodConfig::ROCKY_ACHIEVEMENT + std::string("\r") + std::to_string(tier["exploitMin"].toInt32()) +
                    (max > 0 ? "-" + std::to_string(max - 1) : std::string(DevilGodConfig::ROCKY_ACHIEVEMENT_UNIT));
    rows.push_back(row);
  }
  return rows;
}

int32_t DevilGodModel::getMyAchievement() const {
  // The player is looked up by name, as in the rank rows, so the result depends on the role infos
  // already being in the store.
  const rt::Value me = data->getSubData<RoleData>()->getRoleData(data->getSubData<HeroData>()->name);
  return me.isObject() ? me["rockyFightExploit"].toInt32() : 0;
}

}  // namespace tarvek
