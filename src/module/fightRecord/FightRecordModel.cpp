/*
 * Reads the stored hero, role and record data and turns it into texts and sorted records for the
 * window. The totals come from the hero's role record, looked up by name on each call, so they
 * follow the store. It sends no requests; the data must have been fetched before.
 */
#include "module/fightRecord/FightRecordModel.h"

#include <algorithm>
#include <cstdlib>

#include "data/FightRecordData.h"
#include "data/HeroData.h"
#include "data/RoleData.h"
#include "util/ModelManager.h"

namespace tarvek {

std::string FightRecordModel::getHeroName() const { return data->getSubData<HeroData>()->name; }

std::string FightRecordModel::getHeroLevel() const { return std::to_string(ModelManager::getHeroLevel()); }

std::string FightRecordModel::getHeroModel() const { return ModelManager::getHeroHeadUrl(); }

rt::Value FightRecordModel::heroRole() const { return data->getSubData<RoleData>()->getRoleData(getHeroName()); }

std::string FightRecordModel::getFightCount() const {
  rt::Value role = heroRole();
  if (!role.isObject()) return "0";
  // Widened before adding, as two int32 counts of 2000000000 would overflow an int32 sum.
  return std::to_string(int64_t(role["totalFightCount"].toInt32()) + role["learnTotalFightCount"].toInt32());
}

std::string FightRecordModel::getFightRate() const {
  rt::Value role = heroRole();
  if (!role.isObject()) return "";
  // With 30 and 10 wins in 50 and 30 fights, the rate is taken from 40 of 80, not averaged from
  // two rates.
  const int64_t wins = int64_t(role["winFightCount"].toInt32()) + role["learnWinFightCount"].toInt32();
  const int64_t total = int64_t(role["totalFightCount"].toInt32()) + role["learnTotalFightCount"].toInt32();
  return FightRecordVo::rateText(wins, total);
}

std::vector<FightRecordVo> FightRecordModel::getFightRecordVoList() const {
  std::vector<FightRecordVo> out;
  rt::Value rows = data->getSubData<FightRecordData>()->getInfo;
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i].isObject()) out.push_back(FightRecordVo::fromRecord(rows[i]));
  // The time is text, so it is compared as a number: as text, "9" would sort above "10". Text that
  // is no number counts as 0, and equal times keep their stored order.
  auto key = [](const FightRecordVo& vo) { return std::strtod(vo.realTime.c_str(), nullptr); };
  std::stable_sort(out.begin(), out.end(),
                   [&](const FightRecordVo& a, const FightRecordVo& b) { return key(a) > key(b); });
  return out;
}

}  // namespace tarvek
