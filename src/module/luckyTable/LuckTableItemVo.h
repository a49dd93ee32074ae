#pragma once
// One reward of a wheel cell.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemRendererVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class LuckTableItemVo : public rt::Native {
public:
  /// One of the LuckyTableRewardsType strings.
  std::string type;
  /// 1 for a beauty, else the entry's min.
  int32_t num = 0;
  /// The cell's caption.
  std::string name;
  /// The resolved url of the cell model's small picture.
  std::string modelIcon;
  /// The card or rune of a card or rune reward.
  CardItemVoPtr cardVo;
  // For display elsewhere: the beauty's, card's or rune's picture, the currency's icon frame and name.
  std::string icon;
  int32_t currencyFrame = 0;
  std::string currencyName;
  int32_t index = 0;
};

using LuckTableItemVoPtr = std::shared_ptr<LuckTableItemVo>;
using LuckTableItemVoList = std::vector<LuckTableItemVoPtr>;

}  // namespace tarvek
