// The shop page: pack rows from the catalogue and the counters, the buttons each row offers, the
// free-purchase countdown and the home page's free mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/TimeData.h"
#include "layouts/module/menu/MenuUI.h"
#include "module/menu/MenuModel.h"
#include "module/store/StoreModel.h"
#include "module/store/ShopScreen.h"
#include "support/Screens.h"
#include "util/ModelManager.h"

namespace {

using storetest::StoreItemRendererUI;
using tarvek::StoreModel;

class ShopPage : public storetest::ShopScreen {};

/// A catalogue row of the Part's fields; the steps price the first three purchases of a period.
rt::Value catalogueRow(int cd, int maxSell, int tempPeriod, int period, const std::string& showType) {
  rt::Value row = testsupport::json(R"({"configId": 9, "shopIcon": "png.store.群卡包",
      "goodsConsumes": [{"count": 1, "consumes": [{"term": 2, "amount": 10}]},
                        {"count": 2, "consumes": [{"term": 2, "amount": 20}]},
                        {"count": 3, "consumes": [{"term": 1, "amount": 30}]}]})");
  row.set("lang", "name=X#description=D#showType=" + showType);
  row.set("freeBuyCD", cd);
  row.set("maxSellCount", maxSell);
  row.set("temporaryRecordResetPeriodType", tempPeriod);
  row.set("accumulateRecordResetPeriodType", period);
  return row;
}

}  // namespace

TEST_F(ShopPage, RowsTakeTheirCountdownCounterLimitAndPriceFromTheCatalogueAndTheCounters) {
  openMain();
  const double now = tarvek::ModelManager::getTime();
  struct Case {
    const char* name;
    int cd, maxSell, tempPeriod, period;
    const char* showType;
    int ordinary, temporary;  // counts bought this period
    int markAgo;              // seconds since the last free purchase; -1 without an entry
    int leftTime;
    const char* describe;
    const char* alert;
    int valueType, value;
    bool isMaxTen;
  };
  const Case cases[] = {
      {"no free purchase", -1, 5, 0, 1, "", 0, 0, -1, -1, "D(今天已购买0次)", "X每天只能购买5次,请明天再来", 2, 10, true},
      {"free, never taken", 600, 5, 0, 1, "", 0, 0, -1, 0, "D(今天已购买0次)", "X每天只能购买5次,请明天再来", 2, 10, true},
      {"free in 90 s", 600, 5, 0, 1, "", 0, 0, 510, 90, "D(今天已购买0次)", "X每天只能购买5次,请明天再来", 2, 10, true},
      {"free again", 600, 5, 0, 1, "", 0, 0, 601, 0, "D(今天已购买0次)", "X每天只能购买5次,请明天再来", 2, 10, true},
      {"after one purchase", -1, 11, 0, 2, "", 1, 0, -1, -1, "D(本周已购买1次)", "X每周只能购买11次,请下周再来", 2, 20, false},
      {"after five purchases", -1, 10, 0, 3, "", 5, 0, -1, -1, "D(本月已购买5次)", "X每月只能购买10次,请下月再来", 1, 30, true},
      {"temporary counts its own", -1, 5, 2, 1, "临时", 0, 1, -1, -1, "D(本周已购买1次)", "X每周只能购买5次,请下周再来", 2, 20, true},
      {"temporary without a period", -1, 5, 0, 1, "临时", 2, 0, -1, -1, "D", "X每天只能购买5次,请明天再来", 2, 10, true},
      {"no period at all", -1, 5, 0, 0, "", 4, 0, -1, -1, "D", "", 1, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = shop();
    s.accumulateBuyInfo = {{9, testsupport::json(R"({"configId": 9, "count": )" + std::to_string(c.ordinary) + "}")}};
    s.temporaryBuyInfo = {{9, testsupport::json(R"({"configId": 9, "count": )" + std::to_string(c.temporary) + "}")}};
    s.getDic.clear();
    if (c.markAgo >= 0)
      s.getDic[9] = rt::Value::object({{"configId", 9}, {"markCdTime", static_cast<int>(now) - c.markAgo}});
    auto vo = StoreModel::makeItem(catalogueRow(c.cd, c.maxSell, c.tempPeriod, c.period, c.showType), s, now);
    EXPECT_EQ(vo->leftTime, c.leftTime);
    EXPECT_EQ(vo->describe, c.describe);
    EXPECT_EQ(vo->alert, c.alert);
    EXPECT_EQ(vo->valueType, c.valueType);
    EXPECT_EQ(vo->value, c.value);
    EXPECT_EQ(vo->isMaxTen, c.isMaxTen);
    EXPECT_EQ(vo->realBuyCount, c.ordinary);
    EXPECT_EQ(vo->buyCount, std::string(c.showType) == "临时" ? c.temporary : c.ordinary);
  }
  // A row without price steps has no price.
  rt::Value bare = catalogueRow(-1, 5, 0, 1, "");
  bare.set("goodsConsumes", rt::Value::array());
  auto vo = StoreModel::makeItem(bare, shop(), now);
  EXPECT_EQ(vo->value, 0);
  EXPECT_EQ(vo->valueType, 0);
}

TEST_F(ShopPage, EachRowOffersTheButtonsOfItsLimitAndFreePurchase) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  driver.screenshot("store_page");
  // Pack 3 is on sale without a catalogue row: skipped, and said so.
  EXPECT_EQ(store().items().size(), 3u);
  EXPECT_EQ(row(3), nullptr);
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("pack 3 is on sale") != std::string::npos; }),
            lines.end());
  struct Case {
    int32_t id;
    bool leftBox, free, once, two, buy1;
    const char* buy1Label;
    const char* name;
  };
  const Case cases[] = {
      // 50 a day, three bought: buy 1 and buy 10, the price of the fourth purchase (the last step's).
      {1, false, false, false, true, true, "购买1次", "群雄卡包"},
      // 10 at most, its free purchase in an hour: one buy button and the countdown.
      {2, true, false, true, false, true, "购买", "金币卡包"},
      {4, false, false, true, false, true, "购买", "限时卡包"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    StoreItemRendererUI* r = row(c.id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->box_left_time->visible(), c.leftBox);
    EXPECT_EQ(r->btn_free_buy->visible(), c.free);
    EXPECT_EQ(r->btn_buy_once->visible(), c.once);
    EXPECT_EQ(r->box_two->visible(), c.two);
    EXPECT_EQ(r->btn_buy1->visible(), c.buy1);
    EXPECT_EQ(r->btn_buy1->label(), c.buy1Label);
    EXPECT_EQ(r->label_name->text(), c.name);
    // The pack's own picture from the path the catalogue names.
    ASSERT_TRUE(r->image_back->bitmapData());
    EXPECT_EQ(r->image_back->bitmapData()->width(), 200);
  }
  EXPECT_EQ(row(1)->item_value->label_value->text(), "150");
  EXPECT_EQ(row(1)->label_describe->text(), "随机获得一张卡牌或符文(今天已购买3次)");
  EXPECT_EQ(row(4)->label_describe->text(), "本周限时出售(本周已购买2次)");
  EXPECT_EQ(row(4)->item_value->label_value->text(), "500");
  EXPECT_EQ(row(2)->label_left_time->text(), "01:00:00");
  EXPECT_TRUE(row(1)->btn_instruction->visible());
  EXPECT_FALSE(row(2)->btn_instruction->visible());

  // The tutorial freezes the list where it stands.
  store().setShopListDisDrag();
  const rt::Point centre = driver.centreOf(*page()->list_items);
  const double top = driver.centreOf(*row(1)).y;
  driver.press(centre.x, centre.y);
  for (int i = 1; i <= 10; ++i) {
    driver.moveTo(centre.x, centre.y - 30 * i);
    driver.frame();
  }
  EXPECT_EQ(driver.centreOf(*row(1)).y, top) << "not even dragged beyond its end";
  driver.release(centre.x, centre.y - 300);
  driver.advance(1000);

  // The instruction opens as a left-aligned alert.
  driver.tap(*row(1)->btn_instruction);
  driver.frame();
  EXPECT_TRUE(alerts().alertShowing());
  driver.screenshot("store_instruction");
}

TEST_F(ShopPage, TheCountdownKeepsItsEndThroughABackgroundGapAndTheHomeMarkAgrees) {
  // Pack 2 (an hour's cool-down) taken 3510 s ago: 90 s left.
  fake->shopState()["freeBuyCdInfo"][0].set("markCdTime", 1700000000 - 3510);
  openMain();
  auto* home = controllers().menuController;
  EXPECT_FALSE(home->model().hasFreeBuyItems());
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(row(2)->label_left_time->text(), "00:01:30");
  for (int i = 0; i < 89; ++i) driver.advance(1000);
  EXPECT_EQ(row(2)->label_left_time->text(), "00:00:01");
  EXPECT_FALSE(row(2)->btn_free_buy->visible());
  driver.advance(1000);
  EXPECT_EQ(row(2)->label_left_time->text(), "00:00:00");
  EXPECT_TRUE(row(2)->btn_free_buy->visible());
  EXPECT_FALSE(row(2)->btn_buy_once->visible());
  EXPECT_TRUE(home->model().hasFreeBuyItems());
  driver.screenshot("store_free_purchase");

  // A 900 s wait, then 600 s in the background: the next tick shows the 300 s really left.
  fake->shopState()["freeBuyCdInfo"][0].set("markCdTime", static_cast<int>(tarvek::ModelManager::getTime()) - 2700);
  store().showWindow();  // the page renews itself
  ASSERT_TRUE(waitFor([&] { return pageShown(); }));
  driver.frame(2);
  EXPECT_EQ(row(2)->label_left_time->text(), "00:15:00");
  loop.setFrameRate(0.01);
  loop.advance(600000);
  loop.setFrameRate(30);
  driver.frame();
  EXPECT_EQ(row(2)->label_left_time->text(), "00:05:00");
  EXPECT_FALSE(home->model().hasFreeBuyItems());
}

TEST_F(ShopPage, AFailedOpeningShowsNoPageAndHidingStopsTheCountdown) {
  openMain();
  server.fail(1001, 7, 1);
  driver.tap(*controllers().menuController->window()->btn_shop);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  driver.frame();
  EXPECT_EQ(page(), nullptr);
  EXPECT_TRUE(homeShown());

  ASSERT_NO_FATAL_FAILURE(open());
  std::weak_ptr<ulvar::Component> window = store().view().page().window();
  EXPECT_TRUE(mainWindow().window()->item_4->visible());
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return homeShown() && idle(); }));
  EXPECT_TRUE(window.expired()) << "the next opening builds a new window";
  EXPECT_FALSE(mainWindow().window()->item_4->visible());
  driver.advance(5000);  // no tick writes into the dropped rows
}
