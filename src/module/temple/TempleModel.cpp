/*
 * Turns the replies and config held in the stores into the lists the temple windows draw. The
 * lists are built anew at each call, so a caller has to fetch again after a reply. The muse items
 * and rune slots are padded to a fixed size, while the other lists follow their data. The one
 * thing kept between calls is the held count, written by getRewards.
 */
#include "module/temple/TempleModel.h"

#include <algorithm>

#include "data/AcePackData.h"
#include "data/HeroData.h"
#include "data/StoreTables.h"
#include "data/TempleData.h"
#include "module/publicComponents/TitleDescribeItemRendererVo.h"
#include "module/temple/TempleConfig.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

/// Equal ids grouped in order of first appearance, each group with its rune's name and colour.
void addGroups(std::vector<TempleOneButtonItemVo>& out, const rt::Value& ids) {
  // Holds positions, not pointers, because out may reallocate as it grows. With a title at entry
  // 0, ids 7, 9, 7 put 7 at entry 1 and 9 at entry 2, then raise entry 1 to 2. Being local, it
  // keeps kept and sold runes apart.
  std::vector<std::pair<int32_t, size_t>> seen;  // config id → its entry in out
  for (size_t i = 0; i < ids.length(); ++i) {
    const int32_t id = ids.at(i).toInt32();
    auto it = std::find_if(seen.begin(), seen.end(), [id](const auto& s) { return s.first == id; });
    if (it != seen.end()) {
      ++out[it->second].num;
      continue;
    }
    const CardItemVoPtr rune = ModelManager::getRuneModel(id);
    TempleOneButtonItemVo group;
    group.name = rune->name();
    group.color = rune->color;
    group.num = 1;
    group.numColor = TempleConfig::NUM_COLOR;
    // Must precede the push_back: the size before it is the new group's position.
    seen.emplace_back(id, out.size());
    out.push_back(group);
  }
}

// Makes the entries that are not rune groups; num matters for the gold line only.
TempleOneButtonItemVo line(int state, int32_t num = 0) {
  TempleOneButtonItemVo vo;
  vo.state = state;
  vo.num = num;
  return vo;
}

}  // namespace

std::vector<TempleItemVoPtr> TempleModel::getItemList() const {
  auto* temple = data->getSubData<TempleData>();
  std::vector<TempleItemVoPtr> items;
  const rt::Value entries = temple->configData["museItemslist"];
  for (size_t i = 0; i < entries.length() && i < size_t(TempleConfig::MUSE_ITEMS); ++i) {
    const rt::Value consume = entries.at(i)["consumes"].at(0);
    if (!consume.isObject()) continue;
    auto item = std::make_shared<TempleItemVo>();
    item->value = consume["amount"].toInt32();
    item->name = store::textOf(consume["lang"]);
    items.push_back(item);
  }
  while (items.size() < size_t(TempleConfig::MUSE_ITEMS)) items.push_back(std::make_shared<TempleItemVo>());

  const rt::Value states = temple->infoData["museItems"];
  // Without a state array the items keep index 0 and none is selected, so a muse tap finds nothing
  // to send.
  if (!states.isArray()) return items;
  for (size_t k = 0; k < items.size() && k < states.length(); ++k) {
    items[k]->selected = false;
    items[k]->index = static_cast<int32_t>(k + 1);
    items[k]->enable = states.at(k).toBoolean();
  }
  // Searches from the end for the last enabled item: states true, true, false, false select the
  // second. With none enabled the first is selected, which the padding guarantees to exist.
  auto highest = std::find_if(items.rbegin(), items.rend(), [](const TempleItemVoPtr& it) { return it->enable; });
  (highest != items.rend() ? *highest : items.front())->selected = true;
  return items;
}

CardItemVoArray TempleModel::getRewards() {
  CardItemVoArray slots;
  int held = 0;
  const rt::Value entries = data->getSubData<TempleData>()->infoData["rewardsList"];
  for (size_t i = 0; i < entries.length(); ++i) {
    const rt::Value ids = entries.at(i)["runeConfigId"];
    for (size_t j = 0; j < ids.length(); ++j) {
      ++held;
      // Goes on instead of stopping, so runes beyond the slots are still counted: 4 entries of 3
      // ids give a count of 12 and 10 slots.
      if (slots.size() >= size_t(TempleConfig::MAX_REWARDS)) continue;
      CardItemVoPtr rune = ModelManager::getRuneModel(ids.at(j).toInt32());
      rune->isLocked = false;
      rune->hasContent = true;
      slots.push_back(rune);
    }
  }
  maxRewards_ = held;
  while (slots.size() < size_t(TempleConfig::MAX_REWARDS)) slots.push_back(std::make_shared<CardItemVo>());
  return slots;
}

std::vector<TempleOneButtonItemVo> TempleModel::getPickUpList() const {
  const rt::Value result = data->getSubData<TempleData>()->oneButtonData;
  std::vector<TempleOneButtonItemVo> out;
  // Both titles are added even when no rune follows: one kept group and nothing sold gives title,
  // group, title, gold.
  out.push_back(line(TempleOneButtonItemVo::ACHIEVED_TITLE));
  addGroups(out, result["achievedRuneList"]);
  out.push_back(line(TempleOneButtonItemVo::SOLD_TITLE));
  addGroups(out, result["soldRuneList"]);
  out.push_back(line(TempleOneButtonItemVo::GOLD, result["goldAmount"].toInt32()));
  return out;
}

std::map<int32_t, int32_t> TempleModel::getChangeTitles() const {
  std::map<int32_t, int32_t> counts;
  const rt::Value chips = data->getSubData<TempleData>()->chipsData;
  for (size_t i = 0; i < chips.length(); ++i) {
    const rt::Value entry = chips.at(i);
    // Keyed by the rune's stars, not its id. A star count without an entry is absent from the map,
    // not zero.
    counts[ModelManager::getRuneModel(entry["runeConfigId"].toInt32())->stars] = entry["amount"].toInt32();
  }
  return counts;
}

std::vector<TempleExchangeItemVoPtr> TempleModel::getExchangeList() const {
  std::vector<TempleExchangeItemVoPtr> rows;
  const rt::Value entries = data->getSubData<TempleData>()->exchangeConfigData;
  for (size_t i = 0; i < entries.length(); ++i) {
    const rt::Value entry = entries.at(i);
    const rt::Value chip = entry["stuffs"].at(0);
    // An entry without a first chip gives no row, so a row's position may differ from its config
    // entry's; the exchange therefore goes by the rune's id.
    if (!chip.isObject()) continue;
    auto row = std::make_shared<TempleExchangeItemVo>();
    row->targetVo = ModelManager::getRuneModel(entry["runeConfigId"].toInt32());
    const auto skills = ModelManager::getRuneSkillDescribeList(row->targetVo.get());
    if (!skills.empty()) row->targetDescribe = skills.front()->describe;
    row->sourceName = ModelManager::getRuneItemName(chip["runeConfigId"].toInt32());
    row->sourceNum = chip["amount"].toInt32();
    rows.push_back(row);
  }
  return rows;
}

std::vector<ChipItemVo> TempleModel::getChipShopList() const {
  std::vector<ChipItemVo> boxes;
  const int32_t level = data->getSubData<HeroData>()->level;
  const rt::Value entries = data->getSubData<AcePackData>()->configInfo;
  for (size_t i = 0; i < entries.length(); ++i) {
    const rt::Value entry = entries.at(i);
    ChipItemVo box;
    box.configId = entry["configId"].toInt32();
    box.openLevel = entry["needHeroLevel"].toInt32();
    // Reaching the level is enough: a box needing 30 is locked at 29 and open at 30.
    box.isLock = box.openLevel > level;
    const rt::Value purchases = entry["purchaseItems"];
    // Prices are read only when both offers exist, the single one first and the ten second.
    // Otherwise they stay 0 with empty texts, but the box is still added, so positions match the
    // config.
    if (purchases.length() >= 2) {
      const rt::Value once = purchases.at(0)["consumes"].at(0), ten = purchases.at(1)["consumes"].at(0);
      box.buy1Diamond = once["amount"].toInt32();
      box.buy1DiamondText = ModelManager::getCoinName(once["term"].toInt32());
      box.buy2Diamond = ten["amount"].toInt32();
      box.buy2DiamondText = ModelManager::getCoinName(ten["term"].toInt32());
    }
    boxes.push_back(box);
  }
  return boxes;
}

}  // namespace tarvek
