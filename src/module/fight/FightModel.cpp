/*
 * Supplies what a battle needs to read: the record to play, the tips to show and the level
 * figures. setFightType has to run before getFightData, since it fills the record the getter hands
 * out; for three replay kinds it also fills FightData's rewardsData, which the result window reads
 * later. Both tip methods go from the tip rules through tipGroupDic to tipDic and share draw for
 * their random picks. Where the rules are absent, they return a tip without text.
 */
#include "module/fight/FightModel.h"

#include <algorithm>
#include <random>
#include <vector>

#include "data/DevilData.h"
#include "data/FightData.h"
#include "data/FightRecordData.h"
#include "data/HeroData.h"
#include "data/RankFightData.h"
#include "data/RobberData.h"
#include "module/fight/FightType.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

double defaultRandom() {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0, 1)(engine);
}

}  // namespace

// NORMAL_AGAIN matches no branch, so the record of the previous call stays and is played again.
// Other kinds not named here clear it, so that an old record can't pass for the new battle's.
void FightModel::setFightType(const std::string& fightType) {
  auto* fight = data->getSubData<FightData>();
  // The reply carries the outcome along with the record, so the result is stored before playback
  // starts. RECORDS and FIGHT_RECORDS take a record only and leave rewardsData as it was.
  auto replay = [&](const rt::Value& reply) {
    fightData_ = reply["fightRecordMap"];
    fight->rewardsData = reply["fightResultMap"];
  };
  if (fightType == FightType::RANK_FIGHT) replay(data->getSubData<RankFightData>()->challenge);
  else if (fightType == FightType::ROBBERS) replay(data->getSubData<RobberData>()->fightInfo);
  else if (fightType == FightType::DEVIL_GOD) replay(data->getSubData<DevilData>()->fightData);
  else if (fightType == FightType::RECORDS) fightData_ = fight->strategyPlay;
  else if (fightType == FightType::FIGHT_RECORDS) fightData_ = data->getSubData<FightRecordData>()->playBackInfo;
  else if (fightType != FightType::NORMAL_AGAIN) fightData_ = rt::Value();
}

std::string FightModel::tipText(int32_t tipId) const {
  const auto& tips = data->getSubData<FightData>()->tipDic;
  auto it = tips.find(tipId);
  return it == tips.end() ? "" : it->second["lang"].toString();
}

// Scales the fraction to an index: 0.5 with a count of 3 gives 1.5, cut to 1. A source that
// returns exactly 1 would land on count itself, so that wraps to 0. The count must be above zero,
// as callers index with the answer.
size_t FightModel::draw(size_t count) {
  const double r = random ? random() : defaultRandom();
  const auto i = static_cast<size_t>(r * static_cast<double>(count));
  return i >= count ? 0 : i;
}

FightTipVo FightModel::getTipVo(int32_t chapterId, int32_t stageId, int32_t clashIndex) {
  FightTipVo vo;
  auto* fight = data->getSubData<FightData>();
  const rt::Value rules = fight->tipRuleConfigInfo;
  if (!rules.isObject()) return vo;
  // Set before the search, so a tip that ends up without text still carries the duration.
  vo.duration = rules["duration"].toInt32();
  const rt::Value fixed = rules["battleFightTips"];
  for (size_t i = 0; i < fixed.length(); ++i) {
    const rt::Value e = fixed[i];
    if (e["battleConfigId"].toInt32() == stageId && e["clashIndex"].toInt32() == clashIndex) {
      vo.content = tipText(e["fixTipConfigId"].toInt32());
      return vo;
    }
  }
  const rt::Value chapter = rules["dungeonFightTips"];
  for (size_t i = 0; i < chapter.length(); ++i) {
    const rt::Value e = chapter[i];
    if (e["dungeonConfigId"].toInt32() != chapterId || e["clashIndex"].toInt32() != clashIndex) continue;
    auto group = fight->tipGroupDic.find(e["tipGroupConfigId"].toInt32());
    // A row with an unknown or empty group doesn't end the search; a later row for the same
    // chapter and clash can still give the tip.
    if (group == fight->tipGroupDic.end()) continue;
    const rt::Value ids = group->second["tipConfigIds"];
    if (ids.length() == 0) continue;
    vo.content = tipText(ids[draw(ids.length())].toInt32());
    return vo;
  }
  return vo;
}

FightTipVo FightModel::getLevelTipVo() {
  FightTipVo vo;
  auto* fight = data->getSubData<FightData>();
  rt::Value levels = fight->tipRuleConfigInfo["levelFightTips"];
  if (!levels.isArray()) return vo;
  // The configuration list itself is reordered, highest level first.
  std::vector<rt::Value> sorted;
  for (size_t i = 0; i < levels.length(); ++i) sorted.push_back(levels[i]);
  // With rows for levels 1, 10 and 20 and a hero at 15, the order becomes 20, 10, 1 and the loop
  // below settles on 10. The stable sort lets the first listed of two equal levels win.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const rt::Value& a, const rt::Value& b) { return a["level"].toNumber() > b["level"].toNumber(); });
  for (size_t i = 0; i < sorted.size(); ++i) levels.setAt(i, sorted[i]);
  const int32_t hero = heroLevel();
  for (const auto& e : sorted) {
    if (e["level"].toNumber() > hero) continue;
    auto group = fight->tipGroupDic.find(e["tipGroupConfigId"].toInt32());
    if (group == fight->tipGroupDic.end()) return vo;
    std::vector<rt::Value> left;
    const rt::Value ids = group->second["tipConfigIds"];
    for (size_t i = 0; i < ids.length(); ++i) left.push_back(ids[i]);
    // Drawing without putting back: each round removes one id, so the loop ends and no entry comes
    // twice. Ids 7, 8, 9 with a fraction fixed at 0.5 come out as 8, 9, 7. Ids unknown to tipDic
    // are dropped, which keeps blank texts out.
    while (!left.empty()) {
      const size_t at = draw(left.size());
      const int32_t id = left[at].toInt32();
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
      if (fight->tipDic.count(id)) vo.contentList.push_back(tipText(id));
    }
    return vo;
  }
  return vo;
}

int32_t FightModel::heroLevel() const { return ModelManager::getHeroLevel(); }

int32_t FightModel::vipLevel() const { return ModelManager::getVipLevel(); }

int32_t FightModel::unlockLevel(int32_t feature) const {
  const auto& rows = data->getSubData<HeroData>()->levelOpenDic;
  auto it = rows.find(feature);
  return it == rows.end() ? 0 : it->second["level"].toInt32();
}

int32_t FightModel::skipVipLevel() const {
  return data->getSubData<RankFightData>()->configInfo["needVipLevelSkipFight"].toInt32();
}

}  // namespace tarvek
