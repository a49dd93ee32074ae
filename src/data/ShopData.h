#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The card-pack shop: goods, what is on sale, purchase counts and free-purchase cooldowns.
class ShopData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::ShopData")

  rt::Value inStoreList;       // canSellGoodsSet of 1001
  IntTable accumulateBuyInfo;  // by configId: purchases against the regular limit
  IntTable temporaryBuyInfo;   // by configId: purchases against the temporary offer
  IntTable getDic;             // freeBuyCdInfo by configId
  rt::Value shopBuyData;       // 1002

  rt::Value getStoreItemOb(int32_t id) const { return store::find(goods_, id); }
  /// The goods' price list; an empty list when the goods are unknown.
  rt::Value getPriceArray(int32_t id) const { return store::listOf(getStoreItemOb(id).get("goodsConsumes")); }
  int32_t getBoughtTimes(int32_t id) const { return store::find(accumulateBuyInfo, id).get("count").toInt32(); }
  int32_t getTempBoughtTimes(int32_t id) const { return store::find(temporaryBuyInfo, id).get("count").toInt32(); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable goods_;
};

}  // namespace tarvek
