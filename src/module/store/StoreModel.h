#pragma once
// What the shop reads of its store: the pack rows on sale, the free-purchase rule and the cards a purchase
// brought.
#include <cstdint>

#include "module/publicComponents/CardItemRendererVo.h"
#include "module/store/StoreItemVo.h"
#include "orvel/core/interfaces/IData.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ShopData;

class StoreModel {
public:
  explicit StoreModel(orvel::IData* data) : data_(data) {}

  /// The rows of canSellGoodsSet in order; an id without a catalogue row is skipped with a log line.
  StoreItemVoList getList() const;
  /// Some pack on sale offers its free purchase now (the home page's mark).
  bool hasFreeBuyItems() const;

  /// One row from its catalogue entry and the shop state, at server time now.
  static StoreItemVoPtr makeItem(const rt::Value& row, const ShopData& shop, double now);
  /// Seconds to the free purchase: freeBuyCD itself when negative (none), 0 when it is available now.
  static int32_t freeLeftTime(const rt::Value& row, const ShopData& shop, double now);
  /// The cards and runes of a purchase reply's rewardsList, strongest first; equal stars keep the reply's order.
  static CardItemVoArray getBoughtList(const rt::Value& rewardsList);
  /// The entries of the bought list that the reveal shows: four stars or more, cost other than 99.
  static CardItemVoArray getRevealList(const CardItemVoArray& bought);

private:
  ShopData* shop() const;
  orvel::IData* data_;
};

}  // namespace tarvek
