#pragma once
// Selling prices from the configuration: the item's experience with its levels' requirements, times the
// star's ratio, plus the row's base price.
#include <cstdint>

#include "module/publicComponents/CardItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class SellModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The price of one item of the kind (1 card, 2 rune); an empty entry counts 0.
  static int64_t getItemSellAllPrice(const CardItemVo* vo, int32_t type);
  /// The row's prices summed wide.
  static int64_t getCardPrice(const CardItemVoArray& cards);
  static int64_t getRunePrice(const CardItemVoArray& runes);
  /// Both rows, clamped to 32 bits.
  static int32_t getTotalPrice(const CardItemVoArray& cards, const CardItemVoArray& runes);

  static CardItemVoList getCardItemVoArray(const rt::Value& ids);
  static CardItemVoList getRuneItemVoArray(const rt::Value& ids);
  static bool getIsCardInGroup(int32_t sId);
  static bool getIsRuneInGroup(int32_t sId);
};

}  // namespace tarvek
