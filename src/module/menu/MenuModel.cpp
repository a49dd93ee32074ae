/*
 * Looks up each answer in the game's data at the moment of the call and keeps no copy, so a
 * changed store shows in the next answer. In the methods that read a store directly, a store that
 * is not there gives false, 0 or an empty name.
 */
#include "module/menu/MenuModel.h"

#include "data/ArmyGroupData.h"
#include "data/FriendData.h"
#include "data/HeroData.h"
#include "data/NewsData.h"
#include "data/VipData.h"
#include "module/store/StoreModel.h"

namespace tarvek {

// The shop's own rule, so the mark and the shop's free button always agree.
bool MenuModel::hasFreeBuyItems() const { return StoreModel(data).hasFreeBuyItems(); }

bool MenuModel::getHasHeroLevelWelfare() const {
  auto* hero = data->getSubData<HeroData>();
  if (!hero) return false;
  const rt::Value& rows = hero->rewardsConfig;
  for (size_t i = 0; i < rows.length(); ++i) {
    rt::Value row = rows[i];
    if (!row.isObject()) continue;
    // Levels already passed count too: at level 12 an unclaimed row that needs 10 is enough. The
    // first such row ends the search.
    if (!hero->rewardsDic.contains(row["configId"].toInt32()) && row["needLevel"].toInt32() <= hero->level) return true;
  }
  return false;
}

bool MenuModel::hasNewApply() const {
  auto* friends = data->getSubData<FriendData>();
  return friends && friends->hasNewApply;
}

bool MenuModel::hasGroup() const {
  auto* corps = data->getSubData<ArmyGroupData>();
  return corps && corps->getInfo["corpsId"].toNumber() > 0;
}

bool MenuModel::getIsFirstTimeSign() const {
  auto* news = data->getSubData<NewsData>();
  return news && news->getInfo["todaySignFlag"].toBoolean();
}

int MenuModel::getVipLevel() const {
  auto* vip = data->getSubData<VipData>();
  return vip ? vip->getInfo["level"].toInt32() : 0;
}

std::string MenuModel::getHeroName() const {
  auto* hero = data->getSubData<HeroData>();
  return hero ? hero->name : std::string();
}

}  // namespace tarvek
