/*
 * Builds the stage detail by joining two sources in the map store: the player's progress entry for
 * the stage and the stage's configuration row. The conditions come from the configuration, then
 * the progress marks which are passed, and the next condition and the shown cost follow from that
 * list, so the steps must keep this order. The explore counts are separate reads, and missing data
 * gives an empty result instead of an error.
 */
#include "module/stageInfo/StageInfoModel.h"

#include <algorithm>

#include "data/BaseValueData.h"
#include "data/MapData.h"
#include "module/consts/Consts.h"
#include "module/map/MapModel.h"
#include "module/stageInfo/StageInfoConfig.h"
#include "util/ModelManager.h"

namespace tarvek {

StageInfoVoPtr StageInfoModel::getCurrentStageInfoVo(int32_t chapterId, int32_t stageId) const {
  auto* map = data ? data->getSubData<MapData>() : nullptr;
  if (!map) return nullptr;
  const rt::Value stages = map->getGetInfo(chapterId)["mapBattles"];
  rt::Value entry;
  // The whole list is walked, so if an id appears twice the last entry counts. Without a match
  // entry stays null and fails the object test below.
  for (size_t i = 0; stages.isArray() && i < stages.length(); ++i)
    if (stages[i]["configId"].toInt32() == stageId) entry = stages[i];
  const rt::Value row = map->getBattleConfigInfo(stageId);
  if (!entry.isObject() || !entry["enable"].toBoolean() || !row.isObject()) return nullptr;

  const MapModel addressing(data);
  auto vo = std::make_shared<StageInfoVo>();
  vo->configId = stageId;
  vo->chapterId = chapterId;
  vo->chapterIndex = addressing.dungeonIndex(chapterId).value_or(-1);
  vo->stageIndex = addressing.battleIndex(chapterId, stageId).value_or(-1);
  vo->name = store::textOf(ModelManager::getLangDetail(row["lang"])["name"]);
  vo->icon = store::textOf(row["iconBattle"]);
  vo->wipeOutCount = entry["remainExploreCount"].toInt32();

  const rt::Value clashs = row["mapClashs"];
  for (size_t k = 0; clashs.isArray() && k < clashs.length(); ++k) {
    const rt::Value clash = clashs[k];
    auto item = std::make_shared<StageInfoItemRendererVo>();
    item->type = static_cast<int32_t>(k);
    item->describe = store::textOf(clash["lang"]);
    item->hasBox = clash["showTreasure"].toBoolean();
    const rt::Value cost = clash["fightConsumes"][0];
    // Only the first cost entry is read. With term 3 and amount 6 the condition costs 6; with any
    // other term it shows 0.
    item->musule = cost["term"].toInt32() == StageInfoConfig::STAMINA_TERM ? cost["amount"].toInt32() : 0;
    vo->list.push_back(item);
  }
  vo->maxClashIndex = static_cast<int32_t>(vo->list.size()) - 1;

  const rt::Value passed = entry["mapClashsPass"];
  for (size_t j = 0; passed.isArray() && j < passed.length() && j < vo->list.size(); ++j) {
    vo->list[j]->isDone = passed[j].toBoolean();
    // The last passed condition wins, even over a gap: true, false, true gives index 2. The loop
    // stops at the shorter of the two lists, so extra progress flags are ignored.
    if (vo->list[j]->isDone) vo->clashIndex = static_cast<int32_t>(j);
  }
  // After index 0 the next condition is 1; once the last is passed, next equals the list size and
  // no text is set.
  const size_t next = static_cast<size_t>(vo->clashIndex + 1);
  if (next < vo->list.size()) vo->condition = vo->list[next]->describe;
  if (!vo->list.empty())
    vo->musule = vo->list[std::min(vo->list.size() - 1, static_cast<size_t>(StageInfoConfig::COST_SHOWN_AT))]->musule;
  return vo;
}

std::vector<StageInfoWipeOutVoPtr> StageInfoModel::getWipeOutList() {
  return {std::make_shared<StageInfoWipeOutVo>("玉符碎片", Consts::CURRENCY_MUSSLE),
          std::make_shared<StageInfoWipeOutVo>("培养丹", Consts::CURRENCY_CULTIVATE_PILL),
          std::make_shared<StageInfoWipeOutVo>("晶钻", Consts::CURRENCY_DIAMOND),
          std::make_shared<StageInfoWipeOutVo>("扫荡券", Consts::CURRENCY_WIPE_OUT),
          std::make_shared<StageInfoWipeOutVo>("随机卡牌", StageInfoWipeOutVo::RANDOM_CARD)};
}

std::optional<int32_t> StageInfoModel::getMaxExploreCount() const {
  auto* map = data ? data->getSubData<MapData>() : nullptr;
  const rt::Value max = map ? map->globalConfig["maxExploreCount"] : rt::Value();
  // Absent and zero stay distinct: the window leaves out the maximum only when there is none.
  if (!max.isNumber()) return std::nullopt;
  return max.toInt32();
}

int32_t StageInfoModel::getTicketCount() const {
  auto* values = data ? data->getSubData<BaseValueData>() : nullptr;
  // Without the store the count is 0, which makes a sweep tap show the no-ticket text.
  return values ? values->getValue(Consts::CURRENCY_WIPE_OUT) : 0;
}

}  // namespace tarvek
