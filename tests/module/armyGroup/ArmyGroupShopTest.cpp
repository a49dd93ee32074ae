// The corps shop: opened and reloaded in place, its goods, its two countdowns and the one reload when the
// goods are due to change, exchanges and the bought end of the cool-down.
#include "CorpsScreen.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "container/WindowContainer.h"
#include "support/TestSupport.h"

using corpstest::CorpsScreen;
using tarvek::ArmyGroupView;
using testsupport::json;

namespace {

class CorpsShop : public CorpsScreen {
protected:
  void SetUp() override {
    signIn(9, 2);
    open();
    tap(*page().btn_4);
  }
  int now() { return tarvek::ModelManager::getTime(); }
  /// Opens the shop from the tech tab; the requests before it are dropped, its own kept.
  void openShop() {
    requests();
    tap(*page().box_tech->btn_shop);
    ASSERT_TRUE(shop() && shop()->parent());
  }
  std::shared_ptr<ArmyGroupView::ShopUI> shop() { return corps().view().shopWindowIfBuilt(); }
  std::vector<ArmyGroupView::ShopRow*> cells() { return itemsOf<ArmyGroupView::ShopRow>(shop()->list_items); }
  std::vector<int> goods() {
    std::vector<int> out;
    for (auto* c : cells())
      if (auto vo = c->data.as<tarvek::ArmyGroupShopItemVo>()) out.push_back(vo->configId);
    return out;
  }
  /// Runs the clock a second at a time.
  void seconds(int n) {
    for (int i = 0; i < n; ++i) {
      driver.advance(1000);
      driver.frame();
    }
    settle();
  }
  std::string exchangeLeft() { return shop()->label_exchange_left_time->text(); }
  std::string refreshLeft() { return shop()->label_refresh_time->text(); }
  bool chargeShowing() { return alerts().view().chargeAlert.showing(); }
  tarvek::module::alert::ChargeAlertUI& charge() { return alerts().view().chargeAlert(); }
};

}  // namespace

TEST_F(CorpsShop, OpensOnFreshStateWithTheGoodsOnSaleInOrder) {
  fake->corpsState().set("currentGoodsList", json("[3, 9, 1, 5, 2]"));
  openShop();
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(104 {"names":["赵云"]})", "2901 null"}));
  EXPECT_EQ(goods(), (std::vector<int>{3, 1, 2}));  // 9 has no goods row, 5 is neither card nor rune
  EXPECT_EQ(cells()[0]->label_cost->text(), "150荣誉");
  EXPECT_EQ(shop()->label_honor->text(), "60");
  EXPECT_EQ(shop()->label_level->text(), "1");
  EXPECT_EQ(exchangeLeft(), "00:00:00");
  // No refresh time set: it shows 0 and never reloads.
  EXPECT_EQ(refreshLeft(), "00:00:00");
  driver.screenshot("corps_shop");
  seconds(3);
  EXPECT_TRUE(requests().empty());
  tap(*shop()->btn_reduce);  // no cool-down to end
  EXPECT_FALSE(chargeShowing());

  // Another tap of the shop button redraws the same window.
  auto first = shop();
  corps().showShop();
  settle();
  EXPECT_EQ(shop(), first);
}

TEST_F(CorpsShop, EndingTheCoolDownCostsItsStartedUnits) {
  fake->corpsState().set("markCdTime", now() - 3350);
  openShop();
  requests();
  EXPECT_EQ(exchangeLeft(), "00:04:10");
  seconds(2);
  EXPECT_EQ(exchangeLeft(), "00:04:08");
  tap(*shop()->btn_reduce);
  ASSERT_TRUE(chargeShowing());
  EXPECT_EQ(charge().label_content->text(), "需要花费50枚晶钻");  // 248 s: 5 units of 60 s at 10
  driver.screenshot("corps_shop_clear_cd");
  requests();
  tap(*charge().btn_confirm);
  EXPECT_EQ(requests(), (std::vector<std::string>{"2942 null", "2901 null", R"(104 {"names":["赵云"]})", "2901 null"}));
  EXPECT_EQ(exchangeLeft(), "00:00:00");

  // A unit of no seconds has no price: the button is off.
  store().getTechConfig(30).set("second", 0);
  corps().showShop();
  settle();
  EXPECT_TRUE(shop()->btn_reduce->disabled());
}

TEST_F(CorpsShop, AnExchangeAsksThenStartsTheCoolDown) {
  openShop();
  requests();
  auto cell = cells()[0];
  tap(*cell->btn_exchange);
  EXPECT_EQ(alertText(), "确定兑换卡牌?");
  alerts().cancel();
  settle();
  EXPECT_TRUE(requests().empty());
  tap(*cells()[0]->btn_exchange);
  alerts().confirm();
  settle();
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2941 {"itemConfigId":1})", "2901 null", R"(104 {"names":["赵云"]})",
                                                  "2901 null"}));
  EXPECT_NE(exchangeLeft(), "00:00:00");
  EXPECT_EQ(exchangeLeft(), corps().model().getShopBuyLeftTime());

  // Refused: the overlay goes and the window stays as it was.
  server.fail(2941, 2903, 1);
  tap(*cells()[1]->btn_exchange);
  alerts().confirm();
  settle();
  readAlerts();
  EXPECT_EQ(codes(), (std::vector<int>{2941}));
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(shop()->parent());

  // The card face opens the card's detail and sends nothing.
  const auto popUps = windows().getPopWindowChildrenNum();
  tap(*cells()[0]->item_card);
  EXPECT_GT(windows().getPopWindowChildrenNum(), popUps);
  EXPECT_TRUE(requests().empty());
}

TEST_F(CorpsShop, TheRefreshTimeReloadsOnceWhenItRunsOut) {
  fake->corpsState().set("nextRefreshTime", now() + 3);
  fake->corpsState().set("markCdTime", now() - 3590);
  openShop();
  requests();
  EXPECT_EQ(refreshLeft(), "00:00:03");
  EXPECT_EQ(exchangeLeft(), "00:00:10");
  seconds(2);
  EXPECT_EQ(refreshLeft(), "00:00:01");
  EXPECT_TRUE(requests().empty());
  seconds(2);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(104 {"names":["赵云"]})", "2901 null"}));
  // The new reply brings no later time: no second reload, the exchange still counts.
  seconds(4);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(refreshLeft(), "00:00:00");
  EXPECT_EQ(exchangeLeft(), "00:00:02");
}

TEST_F(CorpsShop, BackOrLeavingThePageEndsTheCountdowns) {
  fake->corpsState().set("nextRefreshTime", now() + 3);
  openShop();
  requests();
  tap(*shop()->btn_back);
  EXPECT_FALSE(shop());
  seconds(5);
  EXPECT_TRUE(requests().empty());

  fake->corpsState().set("nextRefreshTime", now() + 3);
  openShop();
  requests();
  auto window = shop();
  leave();
  EXPECT_FALSE(window->parent());
  EXPECT_FALSE(shop());
  requests();  // the home page's own
  seconds(5);
  EXPECT_TRUE(requests().empty());
}
