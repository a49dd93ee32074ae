#pragma once
#include <unordered_map>

#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Strengthen and sell rules per sprite type (1 card, 2 rune, 3 beauty), by star count.
class StrengthSellData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::StrengthSellData")

  double getStrengthBaseNum(int32_t type, int32_t starNum) const { return store::realAt(convert_, type, starNum); }
  double getSellPriceRate(int32_t type, int32_t starNum) const { return store::realAt(sellRatio_, type, starNum); }
  double getRatio(int32_t type) const;

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  TableSet convert_;                               // exprienceConvertPerStar
  TableSet sellRatio_;                             // sellingPriceRatioPerStar
  std::unordered_map<int32_t, double> growRatio_;  // cumulativeExperienceGrowRatio
};

}  // namespace tarvek
