/*
 * Files shop replies into a private goods lookup and the public purchase state that the getters
 * read.
 */
#include "data/ShopData.h"

#include "core/GameCommand.h"

namespace tarvek {

void ShopData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::SHOP_CONFIG_INFO: goods_ = store::arrayToDictionary<int32_t>(c, "configId"); break;
    case GameCommand::SHOP_GET_INFO:
      // These four are replaced together; a field missing from the reply empties its table instead
      // of leaving old counts.
      inStoreList = store::listOf(c.get("canSellGoodsSet"));
      accumulateBuyInfo = store::arrayToDictionary<int32_t>(c.get("accumulateBuyInfo"), "configId");
      temporaryBuyInfo = store::arrayToDictionary<int32_t>(c.get("temporaryBuyInfo"), "configId");
      getDic = store::arrayToDictionary<int32_t>(c.get("freeBuyCdInfo"), "configId");
      break;
    // Kept without a shape check, so readers must allow for content that is not a record.
    case GameCommand::SHOP_BUY: shopBuyData = c; break;
    default: break;
  }
}

}  // namespace tarvek
