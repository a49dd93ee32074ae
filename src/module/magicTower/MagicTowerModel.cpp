/*
 * Turns the stored tower states and configs into the rows of the tower list and the cells of one
 * tower's stair. Both builders walk the server's rows in stored order and reverse the result at
 * the end, so positions counted while building run opposite to those in the returned vector.
 * getTowerLayerList also leaves passRewards and minIndex_ behind for later reads, so it has to run
 * before getMinIndex means anything for a tower. The image numbers chosen here are what the view
 * uses to pick a step's side.
 */
#include "module/magicTower/MagicTowerModel.h"

#include <algorithm>
#include <string>

#include "data/MagicTowerData.h"
#include "data/StoreTables.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

bool isList(const rt::Value& v) { return v.isArray(); }

/// Stair images by a step's place in its layer: chests counted from the bottom, then the guard.
int32_t chestFrame(size_t layer, size_t chest) {
  // On a layer of four chests these alternate sides in the view: even layers go left, right, left,
  // right and odd layers start on the right. A fifth or later chest falls back to image 0.
  static constexpr int32_t even[] = {3, 6, 7, 2};
  static constexpr int32_t odd[] = {0, 7, 6, 5};
  if (chest >= 4) return 0;
  // The very first step of the tower uses image 7 instead of 3; both stand on the left.
  if (layer % 2 == 0) return layer == 0 && chest == 0 ? 7 : even[chest];
  return odd[chest];
}

int32_t guardFrame(size_t layer, size_t chests) {
  if (layer % 2 == 1) return 4;
  return layer == 0 && chests == 1 ? 0 : 1;
}

}  // namespace

// Null when the model has no game data, so callers must test the result.
MagicTowerData* MagicTowerModel::store() const { return data ? data->getSubData<MagicTowerData>() : nullptr; }

int32_t MagicTowerModel::getCd() const {
  MagicTowerData* tower = store();
  if (!tower) return 0;
  const int32_t ends = tower->getTrainInfo["markCdTime"].toInt32();
  const int32_t now = ModelManager::getTime();
  // markCdTime is an end time on the same clock as getTime: an end of 1000 at time 940 gives 60,
  // and a past end gives 0 rather than a negative number.
  return ends > now ? ends - now : 0;
}

int32_t MagicTowerModel::getResetCount() const {
  MagicTowerData* tower = store();
  const int32_t used = tower ? tower->getTrainInfo["resetCount"].toInt32() : 0;
  VipItemVoPtr vip = ModelManager::getVipCurrentLevelVo();
  if (!vip) {
    rt::trace("magic tower: no VIP level is known; no resets are allowed");
    // An unknown VIP level counts as an allowance of zero, so 2 used resets give -2.
    return -used;
  }
  return vip->maxResetTowerCount - used;
}

bool MagicTowerModel::getIsEnableClimbTower() const {
  MagicTowerData* tower = store();
  return tower && tower->getTrainInfo["allowClimbTower"].toBoolean();
}

bool MagicTowerModel::getTowerHasPass(int32_t configId) const {
  MagicTowerData* tower = store();
  if (!tower) return false;
  const rt::Value rows = tower->getInfo;
  for (size_t i = 0; isList(rows) && i < rows.length(); ++i)
    if (rows[i]["configId"].toInt32() == configId) return rows[i]["magicTowerPass"].toBoolean();
  // An unknown tower id gives the same answer as a tower that is not passed.
  return false;
}

// Needs a non-null store, which getTowerList has checked before calling. resetCount is the number
// already used, so the price looked up is that of resetCount + 1.
void MagicTowerModel::priceReset(MagicTowerItemRendererVo& row, int32_t resetCount) const {
  const rt::Value table = store()->global["resetConsumes"];
  rt::Value cost;
  bool matched = false;
  for (size_t i = 0; isList(table) && i < table.length(); ++i) {
    const rt::Value entry = table[i];
    // An entry with an empty price list does not count as a match and leads to the last-price
    // fallback below.
    if (entry["count"].toInt32() == resetCount + 1 && isList(entry["consumes"]) && entry["consumes"].length() > 0) {
      cost = entry["consumes"][0];
      matched = true;
      break;
    }
  }
  // Past the table the last price holds, and such a reset is never free.
  if (!matched && isList(table) && table.length() > 0) cost = table[table.length() - 1]["consumes"][0];
  if (!cost.isObject()) {
    rt::trace("magic tower: the reset price table gives no price for reset " + std::to_string(resetCount + 1));
    row.isAbleToFreeReset = false;
    row.resetCost = 0;
    row.resetCostText.clear();
    return;
  }
  row.resetCost = cost["amount"].toInt32();
  row.resetCostText = ModelManager::getCoinCostText(cost);
  // With no resets used, an entry for count 1 with amount 0 makes the reset free. After 5 resets
  // on a table ending at 3, the third price applies and matched stays false, so even an amount of
  // 0 is not free.
  row.isAbleToFreeReset = matched && row.resetCost <= 0;
}

std::vector<MagicTowerItemRendererVoPtr> MagicTowerModel::getTowerList() const {
  std::vector<MagicTowerItemRendererVoPtr> kept;
  MagicTowerData* tower = store();
  if (!tower) return kept;
  const int32_t resetCount = tower->getTrainInfo["resetCount"].toInt32();
  const int32_t heroLevel = ModelManager::getHeroLevel();
  const rt::Value states = tower->getInfo;
  for (size_t i = 0; isList(states) && i < states.length(); ++i) {
    const rt::Value state = states[i];
    const rt::Value config = tower->getConfigInfo(state["configId"].toInt32());
    if (!config.isObject()) continue;
    auto vo = std::make_shared<MagicTowerItemRendererVo>();
    const rt::Value lang = ModelManager::getLangDetail(config["lang"]);
    vo->configId = config["configId"].toInt32();
    vo->name = store::textOf(lang["name"]);
    vo->describe = store::textOf(lang["description"]);
    vo->enableLevel = config["needHeroLevel"].toInt32();
    vo->asset = store::textOf(config["icon"]);
    vo->enable = state["enable"].toBoolean();
    vo->hasDone = state["magicTowerPass"].toBoolean();
    vo->stageIndex = state["turntableIndex"].toInt32();
    vo->resetCount = resetCount;
    vo->enableJoin = heroLevel >= vo->enableLevel;
    vo->isAbleReset = true;
    const rt::Value layers = state["magicTowerLayers"];
    if (isList(layers)) {
      // Starts at the layer count so that a fully beaten tower keeps it. With three layers, first
      // one passed, the loop gives 2; a result of 3 can mean either the last layer is open or all
      // are beaten, which hasDone has to tell apart.
      vo->currentLayer = static_cast<int32_t>(layers.length());
      for (size_t l = 0; l < layers.length(); ++l)
        if (!layers[l]["magicTowerLayerPass"].toBoolean()) {
          vo->currentLayer = static_cast<int32_t>(l) + 1;
          break;
        }
    }
    // The reset count is shared by all towers, so the rows carry the same price.
    priceReset(*vo, resetCount);
    if (vo->enable) kept.push_back(vo);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

std::vector<MagicTowerStageItemVoPtr> MagicTowerModel::getTowerLayerList(int32_t configId) {
  std::vector<MagicTowerStageItemVoPtr> cells;  // bottom first while building
  // Cleared before the store test, so an early return leaves nothing from the previously opened
  // tower.
  minIndex_ = 0;
  passRewards = rt::Value();
  MagicTowerData* tower = store();
  if (!tower) return cells;
  passRewards = tower->getConfigInfo(configId)["passRewards"];
  const rt::Value layers = tower->getGetInfo(configId)["magicTowerLayers"];
  const size_t layerCount = isList(layers) ? layers.length() : 0;
  bool found = false;
  size_t below = 0;  // cells made before the current step
  int32_t cost = 0;
  size_t chestsBefore = 0;
  auto add = [&cells](MagicTowerStageItemVoPtr cell) { cells.push_back(std::move(cell)); };
  for (size_t i = 0; i < layerCount; ++i) {
    const rt::Value layer = layers[i];
    const rt::Value config = tower->getLayerConfigInfo(layer["configId"].toInt32());
    if (!config.isObject()) continue;
    const rt::Value consumes = config["fightConsumes"];
    // A layer without its own fight cost keeps the one from the layer below.
    if (isList(consumes) && consumes.length() > 0) cost = consumes[0]["amount"].toInt32();
    const rt::Value chests = config["turnTable"];
    if (!isList(chests)) {
      // Drawn as passed: the lower layer's number of chests and a guard, all open.
      for (size_t j = 0; j <= chestsBefore; ++j) {
        auto cell = std::make_shared<MagicTowerStageItemVo>();
        cell->state = MagicTowerStageItemVo::DONE;
        cell->isBoss = j == chestsBefore;
        add(cell);
      }
      continue;
    }
    const size_t n = chests.length();
    chestsBefore = n;
    const int32_t opened = layer["turntableIndex"].toInt32();
    const int32_t layerId = layer["configId"].toInt32();
    auto base = [&](bool boss) {
      auto cell = std::make_shared<MagicTowerStageItemVo>();
      cell->costMusle = cost;
      cell->pageIndex = static_cast<int32_t>(i);
      cell->towerId = configId;
      cell->layerId = layerId;
      cell->isBoss = boss;
      return cell;
    };
    // Must run before the cell is added: cells.size() is then the cell's own index from the
    // bottom. Only one cell per stair gets CURRENT, guarded by found.
    auto markCurrent = [&](MagicTowerStageItemVo& cell) {
      cell.state = MagicTowerStageItemVo::CURRENT;
      found = true;
      below = cells.size();
    };
    for (size_t j = 0; j < n; ++j) {
      auto cell = base(false);
      const rt::Value fixed = chests[j]["fixedRewards"];
      cell->coin = fixed["currency"][0]["min"].toInt32();
      cell->exp = fixed["experience"][0]["min"].toInt32();
      cell->frame = chestFrame(i, j);
      const int32_t jj = static_cast<int32_t>(j);
      // With turntableIndex 1, chest 0 is done, chest 1 is current and later ones stay LOCKED by
      // default. Once a lower layer holds the current step, the next chest here stays locked too.
      if (opened > jj) cell->state = MagicTowerStageItemVo::DONE;
      else if (opened == jj && !found) markCurrent(*cell);
      add(cell);
    }
    auto guard = base(true);
    guard->frame = guardFrame(i, n);
    // The guard's turn comes when all chests are open; until then it stays locked.
    if (opened >= static_cast<int32_t>(n)) {
      if (layer["magicTowerLayerPass"].toBoolean() || found) guard->state = MagicTowerStageItemVo::DONE;
      else markCurrent(*guard);
    }
    add(guard);
  }
  // The last cell is the top layer's guard, whose image is replaced by the one that goes with the
  // roof.
  if (!cells.empty()) cells.back()->frame = layerCount % 2 == 1 ? 11 : 9;
  auto roof = std::make_shared<MagicTowerStageItemVo>();
  roof->frame = layerCount % 2 == 1 ? 10 : 8;
  add(roof);
  std::reverse(cells.begin(), cells.end());
  // Converts the bottom-up index to the reversed one, then steps one cell up. One layer of 3
  // chests makes 5 cells with the roof; with chest 1 current, 5 - 1 - 1 is 3 and the result is 2.
  if (found) minIndex_ = std::max(0, static_cast<int32_t>(cells.size() - 1 - below) - 1);
  return cells;
}

}  // namespace tarvek
