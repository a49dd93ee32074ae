/*
 * Reads the wheel's numbers and cells straight from the store at each call and keeps no copy, so a
 * caller sees the latest reply. The counters come from getInfo, while limits, prices and cells
 * come from configInfo. getList picks the entries of one spin count and lets addItems flatten
 * their cells into one list of rewards.
 */
#include "module/luckyTable/LuckyTableModel.h"

#include <algorithm>
#include <string_view>

#include "data/LuckyTableData.h"
#include "data/StoreTables.h"
#include "module/beauty/BeautyItemVo.h"
#include "module/luckyTable/LuckyTableRewardsType.h"
#include "module/util/UrlManager.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

// Without a store the empty value leaves the callers' loops nothing to walk.
rt::Value entries(const LuckyTableData* s) { return s ? s->configInfo["differCountTurnTableItems"] : rt::Value(); }

// Appends one item per reward, not per cell: a cell with two cards and a currency adds three, and
// one whose rewards are no object adds none.
void addItems(LuckTableItemVoList& out, const rt::Value& cell) {
  const rt::Value rewards = cell["rewards"];
  if (!rewards.isObject()) return;
  const std::string name = store::textOf(cell["name"]);
  const std::string modelIcon = UrlManager::getUrl(store::textOf(ModelManager::getModel(cell["modelId"].toInt32())["iconSmall"]));
  // All items of a cell share its caption and small picture. The returned pointer is the object
  // already in the list, so fields set on it afterwards show there too.
  auto item = [&](const char* type, int32_t num) {
    auto vo = std::make_shared<LuckTableItemVo>();
    vo->type = type;
    vo->num = num;
    vo->name = name;
    vo->modelIcon = modelIcon;
    out.push_back(vo);
    return vo;
  };
  // A beauty is a single id, not a list, hence the fixed number of 1. If no beauty is found for
  // the id, the icon stays empty.
  if (!rewards["beauty"].isNullish()) {
    auto vo = item(LuckyTableRewardsType::BEAUTY, 1);
    if (auto beauty = ModelManager::getBeautyVo(rewards["beauty"].toInt32())) vo->icon = beauty->assetSmall();
  }
  for (const char* kind : {LuckyTableRewardsType::CARD, LuckyTableRewardsType::RUNE}) {
    const rt::Value list = rewards[kind];
    // The string_view makes this a comparison of text; two const char pointers would be compared
    // by address.
    const bool card = std::string_view(kind) == LuckyTableRewardsType::CARD;
    for (size_t i = 0; i < list.length(); ++i) {
      auto vo = item(kind, list[i]["min"].toInt32());
      const int32_t id = list[i]["configId"].toInt32();
      vo->cardVo = card ? ModelManager::getCardModel(id) : ModelManager::getRuneModel(id);
      vo->icon = vo->cardVo->icon();
    }
  }
  const rt::Value experience = rewards["experience"];
  for (size_t i = 0; i < experience.length(); ++i) item(LuckyTableRewardsType::EXPERIENCE, experience[i]["min"].toInt32());
  const rt::Value currency = rewards["currency"];
  for (size_t i = 0; i < currency.length(); ++i) {
    auto vo = item(LuckyTableRewardsType::CURRENCY, currency[i]["min"].toInt32());
    const int32_t term = currency[i]["configId"].toInt32();
    vo->currencyFrame = ModelManager::getBigCoinClipIndex(term);
    vo->currencyName = ModelManager::getCoinName(term);
  }
}

}  // namespace

// Null without data or store; the counters then answer 0.
LuckyTableData* LuckyTableModel::store() const { return data_ ? data_->getSubData<LuckyTableData>() : nullptr; }

int32_t LuckyTableModel::getMaxNum() const {
  auto* s = store();
  return s ? s->configInfo["maxAccumulateCount"].toInt32() : 0;
}

int32_t LuckyTableModel::getCurrentNum() const {
  auto* s = store();
  return s ? s->getInfo["accumulateTurnCount"].toInt32() : 0;
}

int32_t LuckyTableModel::getTodayCurrentNum() const {
  auto* s = store();
  return s ? s->getInfo["todayTurnCount"].toInt32() : 0;
}

int32_t LuckyTableModel::getFreeCount() const {
  const rt::Value list = entries(store());
  int32_t free = 0;
  for (size_t i = 0; i < list.length(); ++i) {
    const rt::Value consumes = list[i]["consumes"];
    // Counts price entries, so amounts of 0, 0 and 10 give 2.
    for (size_t k = 0; k < consumes.length(); ++k) free += consumes[k]["amount"].toNumber() <= 0 ? 1 : 0;
  }
  return free;
}

LuckTableItemVoList LuckyTableModel::getList(int32_t count) const {
  const rt::Value list = entries(store());
  int32_t largest = 0;
  for (size_t i = 0; i < list.length(); ++i) largest = std::max(largest, list[i]["count"].toInt32());
  // With entries for counts 1 to 3, a count of 7 uses those of 3. A smaller count that no entry
  // carries gives an empty list, and several entries with the same count are all added.
  const int32_t wanted = count > largest ? largest : count;
  LuckTableItemVoList out;
  for (size_t i = 0; i < list.length(); ++i) {
    if (list[i]["count"].toInt32() != wanted) continue;
    const rt::Value cells = list[i]["turnTableCells"];
    for (size_t k = 0; k < cells.length(); ++k) addItems(out, cells[k]);
  }
  return out;
}

}  // namespace tarvek
