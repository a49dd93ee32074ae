// Territory bidding: the applied-corps list, the bid window's prices, the typed price and the bid sent.
#include "TerritoryScreen.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "runtime/core/Json.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextInput.h"

using territorytest::TerritoryScreen;
using testsupport::json;

namespace {

class Bidding : public TerritoryScreen {
protected:
  /// Ten in the morning: every territory takes bids. The player's corps (9, 蜀汉) has bid nowhere yet.
  void signInToBid() {
    fake->territoryBids().set("2", json(R"([{"corpsId": 4, "corpsName": "曹魏", "bidAmount": 1800}])"));
    signInAt(10 * 3600);
    open();
  }
  tarvek::ArmyBattleChooseView::ApplyListUI* list() { return map().view().applyListWindowIfBuilt(); }
  tarvek::ArmyBattleChooseView::ApplyUI* bid() { return map().view().applyWindowIfBuilt(); }
  tarvek::ArmyBattleChooseView::PriceInputUI* input() { return map().view().priceInputIfBuilt(); }
  void tap(const rt::DisplayObject& control, int line = __builtin_LINE()) {
    ASSERT_TRUE(driver.tap(control)) << "tapped at line " << line;
    driver.frame(2);
    settle();
  }
  /// Opens the slot's list, then its bid window.
  void openBid(int slot) {
    tapSlot(slot);
    ASSERT_TRUE(list());
    tap(*list()->btn_apply);
    ASSERT_TRUE(bid());
  }
  std::string price() { return bid()->label_price->text(); }
  /// Types into the price input and confirms; the alert it raised, "" for none.
  std::string typePrice(const std::string& text) {
    tap(*bid()->label_price);
    EXPECT_TRUE(input());
    if (!input()) return "?";
    input()->input_price->setText(text);
    tap(*input()->btn_confirm);
    std::string alert = alertText();
    if (!alert.empty()) closeAlert();
    return alert;
  }
};

}  // namespace

TEST_F(Bidding, TheListShowsTheBidsAndACorpsStandsInOneBidding) {
  signInToBid();
  tapSlot(1);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->label_title->text(), "街亭(大)");
  EXPECT_EQ(list()->label_stop_time->text(), "每天中午12:00");
  EXPECT_EQ(list()->list_labels->array().length(), 2u);
  auto* row = dynamic_cast<tarvek::ArmyBattleChooseView::ApplyRow*>(list()->list_labels->items().at(0).get());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->label_name->text(), "曹魏(25/35)");
  EXPECT_EQ(row->label_leader_name->text(), "曹操");
  EXPECT_EQ(row->label_price->text(), "1800");
  driver.screenshot("territory_bid_list");
  tap(*list()->btn_cancel);
  EXPECT_FALSE(list());
  EXPECT_TRUE(map().view().mouseEnabled());

  // Once the corps has bid on 五丈原, every list's apply names it, that territory's own included.
  fake->territoryBids()["2"].push(json(R"({"corpsId": 9, "corpsName": "蜀汉", "bidAmount": 1200})"));
  open();
  for (int slot : {1, 2}) {
    tapSlot(slot);
    ASSERT_TRUE(list());
    tap(*list()->btn_apply);
    EXPECT_EQ(alertText(), "您的军团已经报名参加 五丈原 领地的军团战");
    closeAlert();
    EXPECT_TRUE(list()) << "the list stays";
    EXPECT_FALSE(bid());
    tap(*list()->btn_cancel);
  }
}

TEST_F(Bidding, TheWindowStartsAboveTheTopBidAndStepsDownNoLowerThanTheStart) {
  signInToBid();
  struct Case {
    int slot;
    const char* group;
    const char* current;
    const char* start;
  };
  // A tie names the earlier bidder; without bids the price starts at the minimum.
  const Case cases[] = {{1, "由曹魏军团出价", "1800", "1900"}, {8, "", "", "1100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    openBid(c.slot);
    EXPECT_FALSE(list()) << "the list gives way to the bid window";
    EXPECT_EQ(bid()->label_current_group->text(), c.group);
    EXPECT_EQ(bid()->label_current_price->text(), c.current);
    EXPECT_EQ(bid()->label_min_add_price->text(), "100");
    EXPECT_EQ(bid()->label_end_time->text(), "每天中午12:00");
    EXPECT_EQ(price(), c.start);
    EXPECT_TRUE(bid()->btn_reduce->disabled());
    tap(*bid()->btn_add);
    EXPECT_EQ(price(), std::to_string(std::stoi(c.start) + 100));
    EXPECT_FALSE(bid()->btn_reduce->disabled());
    tap(*bid()->btn_reduce);
    EXPECT_EQ(price(), c.start);
    EXPECT_TRUE(bid()->btn_reduce->disabled());
    if (c.slot == 1) driver.screenshot("territory_bid");
    tap(*bid()->btn_cancel);
    EXPECT_FALSE(bid());
    EXPECT_EQ(popUps(), 0);
  }
}

TEST_F(Bidding, ATypedPriceIsCheckedAgainstTheFloorsAndTheFund) {
  signInToBid();
  openBid(1);  // start 1900 over a top bid of 1800; the corps fund is 5000
  struct Case {
    const char* typed;
    const char* alert;
    const char* price;  // after the case
    bool reduceDisabled;
  };
  const Case cases[] = {
      {"", "您的出价不得低于最低出价！", "1900", true},
      {"1899", "您的出价不得低于最低出价！", "1900", true},
      {"5001", "金币不足！", "1900", true},
      {"0002500", "", "2500", false},
      {"1900", "", "1900", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(typePrice(c.typed), c.alert);
    EXPECT_EQ(input() != nullptr, *c.alert != '\0') << "a refusal leaves the input open";
    if (input()) tap(*input()->btn_cancel);
    EXPECT_EQ(price(), c.price);
    EXPECT_EQ(bid()->btn_reduce->disabled(), c.reduceDisabled);
  }
  // Digits only, nine at most, typed key by key.
  tap(*bid()->label_price);
  ASSERT_TRUE(input());
  EXPECT_EQ(input()->label_title->text(), "请输入军团战竞价出价");
  EXPECT_TRUE(input()->input_price->textField().hasFocus()) << "the focus is in the price";
  for (char c : std::string("12a34567890")) driver.typeText(std::string(1, c));
  EXPECT_EQ(input()->input_price->text(), "123456789");
  tap(*input()->btn_cancel);
  EXPECT_EQ(price(), "1900");
}

TEST_F(Bidding, ABidGoesAsTextAndASuccessOpensTheMapAgain) {
  signInToBid();
  // A refused bid closes the window and opens nothing again.
  server.fail(3002, 3004, 1);
  openBid(9);
  codes();
  tap(*bid()->btn_apply);
  EXPECT_EQ(codes(), (std::vector<int>{3002}));
  EXPECT_FALSE(bid());
  EXPECT_EQ(alertText(), "您的出价不能低于最低价");
  EXPECT_FALSE(loader().isShowing());
  closeAlert();
  EXPECT_TRUE(map().view().mouseEnabled());

  openBid(8);
  tap(*bid()->btn_add);
  // A refresh while the window is open leaves it and its territory alone.
  codes();
  driver.advance(60000);
  settle();
  EXPECT_EQ(codes(), (std::vector<int>{2901, 3001, 2918}));
  ASSERT_TRUE(bid());
  EXPECT_EQ(bid()->label_title->text(), "洛阳(中)");
  EXPECT_EQ(price(), "1200");
  tap(*bid()->btn_apply);
  const auto& sent = server.requests();
  auto it = std::find_if(sent.rbegin(), sent.rend(), [](const auto& r) { return r.code == 3002; });
  ASSERT_NE(it, sent.rend());
  EXPECT_EQ(rt::toJson(it->args), R"({"id":8,"amount":"1200"})");
  EXPECT_FALSE(bid());
  EXPECT_EQ(alertText(), "竞价成功,竞价结果将于今天12:00公布!");
  EXPECT_EQ(codes(), (std::vector<int>{3002, 2901, 3001, 2918}));
  closeAlert();
  EXPECT_TRUE(map().view().mouseEnabled());
  // The bid is the world's now: the list shows it.
  tapSlot(8);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->list_labels->array().length(), 1u);
  tap(*list()->btn_cancel);

}

TEST_F(Bidding, StepsStopAtTheLargestAmount) {
  fake->territoryBids().set("1", json(R"([{"corpsId": 4, "corpsName": "曹魏", "bidAmount": 2147483600}])"));
  signInToBid();
  openBid(1);
  EXPECT_EQ(price(), "2147483647") << "the top bid and a step, in range";
  tap(*bid()->btn_add);
  EXPECT_EQ(price(), "2147483647");
  EXPECT_TRUE(bid()->btn_reduce->disabled());
}
