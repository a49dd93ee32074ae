/*
 * Prices items for sale, summing in 64 bits and narrowing only the grand total. getTotalPrice adds
 * the two row sums, and sumOf builds each of them from getItemSellAllPrice with the row's kind.
 * The group checks and id lookups go straight to ModelManager.
 */
#include "module/sell/SellModel.h"

#include "data/StrengthSellData.h"
#include "module/strength/StrengthModel.h"
#include "module/strength/StrengthType.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

int64_t sumOf(const CardItemVoArray& row, int32_t type) {
  int64_t total = 0;
  for (const auto& vo : row) total = StrengthModel::addWide(total, SellModel::getItemSellAllPrice(vo.get(), type));
  return total;
}

}  // namespace

int64_t SellModel::getItemSellAllPrice(const CardItemVo* vo, int32_t type) {
  if (!vo) return 0;
  rt::Value row = StrengthModel::configRow(type, vo->configId);
  // An item without a configuration row is priced at its own experience, with no ratio and no base
  // price.
  if (row.isNullish()) return vo->experience;
  const int64_t experience = StrengthModel::cumulativeExp(*vo, row);
  // No ratio for the kind or its stars reads 0: the base price alone.
  const double rate = ModelManager::store<StrengthSellData>()->getSellPriceRate(type, vo->stars);
  const rt::Value base = row["basePrice"];
  // The product is truncated before the base is added: 105 experience at a ratio of 0.5 with a
  // base of 20 gives 52 + 20 = 72. A base that is not a number counts as 0.
  return StrengthModel::addWide(StrengthModel::truncWide(static_cast<double>(experience) * rate),
                                base.isNumber() ? StrengthModel::truncWide(base.toNumber()) : 0);
}

int64_t SellModel::getCardPrice(const CardItemVoArray& cards) { return sumOf(cards, StrengthType::CARD); }
int64_t SellModel::getRunePrice(const CardItemVoArray& runes) { return sumOf(runes, StrengthType::RUNE); }

int32_t SellModel::getTotalPrice(const CardItemVoArray& cards, const CardItemVoArray& runes) {
  return StrengthModel::clamp32(StrengthModel::addWide(getCardPrice(cards), getRunePrice(runes)));
}

CardItemVoList SellModel::getCardItemVoArray(const rt::Value& ids) { return ModelManager::getCardItemVoArray(ids); }
CardItemVoList SellModel::getRuneItemVoArray(const rt::Value& ids) { return ModelManager::getRuneItemVoArray(ids); }
bool SellModel::getIsCardInGroup(int32_t sId) { return ModelManager::getIsCardInGroup(sId); }
bool SellModel::getIsRuneInGroup(int32_t sId) { return ModelManager::getIsRuneInGroup(sId); }

}  // namespace tarvek
