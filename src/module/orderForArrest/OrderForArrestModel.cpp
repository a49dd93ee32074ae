/*
 * Builds the page's rows, cool-down and price from the robber store in one pass. Remaining times
 * are worked out against a single reading of the server clock, so they all refer to the same
 * moment, and the countdown carries on from there.
 */
#include "module/orderForArrest/OrderForArrestModel.h"

#include "data/RobberData.h"
#include "module/orderForArrest/OrderForArrestConfig.h"
#include "util/ModelManager.h"

namespace tarvek {

OrderForArrestVo OrderForArrestModel::getOrderForArrestVo() const {
  OrderForArrestVo page;
  auto* robbers = data ? data->getSubData<RobberData>() : nullptr;
  if (!robbers) return page;
  const rt::Value list = robbers->getList;
  const rt::Value settings = robbers->globelConfigInfo;
  const int32_t now = ModelManager::getTime();
  for (size_t i = 0; list.isArray() && i < list.length(); ++i) {
    const rt::Value r = list[i];
    // Entries that are not objects are skipped, so a row's position may differ from its index in
    // the store.
    if (!r.isObject()) continue;
    auto row = std::make_shared<OrderForArrestItemRendererVo>();
    row->id = r["id"].toInt32();
    row->finderName = store::textOf(r["finderRoleName"]);
    row->level = r["robberLevel"].toInt32();
    row->fightValue = r["leftHp"].toInt32();
    row->fightMaxValue = r["initHp"].toInt32();
    row->capturedState = r["state"].toInt32();
    row->lastFightName = store::textOf(r["fatalAttackRoleName"]);
    row->round = r["round"].toInt32();
    const rt::Value kind = robbers->getConfigInfo(r["configId"].toInt32());
    // A robber without a configuration keeps its row, but with no name, no icon and an escape time
    // of 0.
    if (kind.isObject()) {
      row->name = store::textOf(kind["lang"]);
      const int32_t elapsed = now - r["findSeconds"].toInt32();
      const int32_t lives = kind["existedSeconds"].toInt32();
      // Found at 1000 with a life of 3600, a robber has 3000 seconds left at 1600. Past its life,
      // or once caught or escaped, it gets 0 and never a negative time.
      row->escapeTime = row->capturedState != OrderForArrestConfig::AT_LARGE || elapsed > lives ? 0 : lives - elapsed;
      const rt::Value modelId = row->name == OrderForArrestConfig::NORMAL_ROBBER ? settings["normalRobberModelId"]
                                                                                   : settings["seniorRobberModelId"];
      row->icon = store::textOf(ModelManager::getModel(modelId.toInt32())["iconSmall"]);
    }
    page.thievesList.push_back(row);
  }
  if (page.thievesList.empty()) return page;
  const rt::Value mine = robbers->getInfo;
  if (mine.isObject()) {
    const int32_t elapsed = now - mine["markCdTime"].toInt32();
    const int32_t cd = mine["robberCD"].toInt32();
    // The same reckoning as for an escape: a cool-down of 300 marked 100 seconds ago leaves 200.
    page.leftTime = elapsed > cd ? 0 : cd - elapsed;
  }
  page.costTime = settings["second"].toInt32();
  page.costValue = settings["consumes"][0]["amount"].toInt32();
  return page;
}

}  // namespace tarvek
