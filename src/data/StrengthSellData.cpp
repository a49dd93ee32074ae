/*
 * Turns the strengthen and sell configuration into tables per sprite type, read with 0 for a
 * missing type or star count.
 */
#include "data/StrengthSellData.h"

#include "core/GameCommand.h"

namespace tarvek {

double StrengthSellData::getRatio(int32_t type) const {
  auto it = growRatio_.find(type);
  return it == growRatio_.end() ? 0 : it->second;
}

void StrengthSellData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code != GameCommand::CARD_STRENGTHEN_SELL_CONFIG_INFO) return;
  // Star counts index the lists from 0, so starNum 3 reads the fourth element.
  convert_ = store::positionTables(rc.content, "spriteType", "exprienceConvertPerStar");
  sellRatio_ = store::positionTables(rc.content, "spriteType", "sellingPriceRatioPerStar");
  // The loop only adds or overwrites, so without this, types missing from the new reply would keep
  // old ratios.
  growRatio_.clear();
  for (const auto& [type, row] : store::arrayToDictionary<int32_t>(rc.content, "spriteType"))
    growRatio_[type] = store::realOf(row.get("cumulativeExperienceGrowRatio"));
}

}  // namespace tarvek
