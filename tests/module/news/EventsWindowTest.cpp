// The events window as a player opens it from the home page: the open chain, the tabs, the welfare ring,
// the server clock and the charge offers with their purchase through the entry server and the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NewsData.h"
#include "data/TimeData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsActivesUI.h"
#include "layouts/module/news/NewsChargeItemRendererUI.h"
#include "layouts/module/news/NewsChargeUI.h"
#include "layouts/module/news/NewsCoinItemRendererUI.h"
#include "layouts/module/news/NewsUI.h"
#include "module/main/MainWorld.h"
#include "module/news/NewsWorld.h"
#include "module/news/NewsController.h"
#include "module/news/NewsModel.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/vip/VipController.h"
#include "platform/PlatformInterfaceManager.h"
#include "support/FakeEntryServer.h"
#include "support/Screens.h"
#include "ulvar/core/components/FrameClip.h"

namespace {

using tarvek::NewsChargeItemVo;
using tarvek::module::news::NewsChargeItemRendererUI;
using tarvek::module::news::NewsUI;

using newstest::kSignedIn;

/// The platform's pay operation as a record of its arguments.
struct RecordingPlatform : tarvek::PlatformInterface {
  // The stub has no logo of its own to show and no exit dialog; init() runs its handler at once,
  // so code that waits for the platform carries on within the same call.
  bool showLogo() override { return false; }
  void init(const rt::Handler& done) override { done.execute(); }
  bool exit() override { return false; }
  void intoGame(const std::string&, const std::string&, int32_t, const std::string&, const std::string&) override {}
  struct Pay {
    std::string orderId, goodsId, name;
    int32_t fen, crystals;
    std::string failTip;
  };
  // The last parameter, the result handler, is left unnamed and is not called. A test therefore
  // sees that a payment was asked for and with which arguments, but no payment result comes back
  // to the client.
  void pay(const std::string& orderId, const std::string& goodsConfigId, const std::string& itemName,
           int32_t payAmount, int32_t getMoney, const std::string& failTip, const rt::Handler&) override {
    pays.push_back({orderId, goodsConfigId, itemName, payAmount, getMoney, failTip});
  }
  std::vector<Pay> pays;
};

// Reads the page stack and the charge list for the tests below. Both helpers start from window(),
// so they describe the events window that is open at the moment of the call.
class EventsWindow : public newstest::NewsWorld {
protected:
  // Counts by window identity, so a second record for the same window gives 2. With no events
  // window open the comparison is against null, so call it only while the window is up.
  int eventsRecords() {
    int n = 0;
    for (const auto& r : mainWindow().windowList()) n += r->window.get() == window();
    return n;
  }
  // Dereferences window() without a check, so the window must be open. The result holds raw
  // pointers to the rows in view at this moment; fetch them again after the list or the window
  // changes.
  std::vector<NewsChargeItemRendererUI*> chargeRows() {
    return rowsOf<NewsChargeItemRendererUI>(*window()->item_charge->list_diamonds);
  }
};

}  // namespace

// Each case goes home, sets the end of the invitation event around the current server second, and
// compares the codes sent while the window opens. open() keeps just 3901, 2011 and 4001, so other
// requests made on the way do not disturb the comparison.
TEST_F(EventsWindow, TheOpenChainAsksTheInvitationOnlyWhileItRunsAndGoesOnWhateverTheErrno) {
  openMain();
  struct Case {
    const char* name;
    int durationPastNow;  // validDuration against now: 0 is the very second it ends
    int failing;          // a code whose reply fails
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"after the event", -1, 0, {2011, 4001}},
      {"while it runs", 3600, 0, {3901, 2011, 4001}},
      {"at the equality second", 0, 0, {3901, 2011, 4001}},
      {"a failed 2011 still opens", -1, 2011, {2011, 4001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Going home first makes each case open the window from the same starting point and not from
    // the window the previous case left.
    home();
    // validDuration counts from the server's opening time, so now minus that time is an event
    // ending this very second. Adding -1 ends it a second ago and 3600 an hour from now; at 0 the
    // code 3901 is still expected, so the end is inclusive.
    store().friendInviteConfigInfo.set("validDuration", clock().time() - clock().serverOpenTime() + c.durationPastNow);
    // A failing code of 0 means the case arms no failure. The failure is set after home(), so the
    // requests of the home page cannot use it up.
    if (c.failing) server.fail(c.failing, 1, 1);
    EXPECT_EQ(open(&tarvek::NewsController::showActivityWindow), c.codes);
    EXPECT_TRUE(window()->item_actives->visible());
    while (alerts().alertShowing()) alerts().tap();
  }
  // No invitation configuration at all: it counts as ended.
  store().friendInviteConfigInfo = rt::Value::null();
  home();
  // This goes in through the charge entry, which shows that the shorter chain does not depend on
  // the tab asked for.
  EXPECT_EQ(open(&tarvek::NewsController::showChargeWindow), (std::vector<int>{2011, 4001}));
}

// Two ways back to the window are told apart: an entry while it is open must reuse the window,
// while a return after another page has covered it must build a new one and still remember the
// tab.
TEST_F(EventsWindow, AnEntryFromInsideKeepsOnePageAndComingBackBuildsAFreshWindowOnTheSameTab) {
  openMain();
  open(&tarvek::NewsController::showActivityWindow);
  // A weak pointer lets the test recognise the window later without keeping it alive itself.
  std::weak_ptr<ulvar::Component> first = news().view().page().window();
  open(&tarvek::NewsController::showChargeWindow);
  EXPECT_EQ(eventsRecords(), 1) << "the page stack holds the events page once";
  EXPECT_TRUE(window()->item_charge->visible());
  EXPECT_FALSE(window()->item_actives->visible());
  EXPECT_EQ(news().view().page().window(), first.lock()) << "the same page, renewed";

  // Tab 1 again, then the VIP page over it, then back.
  driver.tap(*window()->btn_actives);
  EXPECT_EQ(news().selectedIndex(), 1);
  // The page's counter is noted before the VIP page covers it. Comparing counts is more reliable
  // than comparing addresses, since a new window may be allocated where the old one was.
  const auto showing = news().view().page().showing();
  controllers().vipController->showWindow();
  // Waiting for the loader and the server as well makes sure the VIP page has finished opening
  // before goBack() is called.
  ASSERT_TRUE(waitFor([&] { return !news().view().page().isShown() && !loader().isShowing() && server.idle(); }))
      << "hidden, the window is dropped";
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return shown(); }));
  EXPECT_EQ(news().view().page().showing(), showing + 1) << "a fresh window";
  EXPECT_TRUE(window()->item_actives->visible()) << "the tab last shown";
  const std::string before = window()->item_actives->label_time->text();
  // One second is enough to change the text, because the clock shows seconds; an unchanged label
  // would mean the new window did not start its timer.
  loop.advance(1000);
  EXPECT_NE(window()->item_actives->label_time->text(), before) << "the clock runs again";
}

// Key state 2 means the ring still has to play and 3 that the welfare tab has been seen. The cases
// run without going home between them, so the second and third enter from a window that is already
// open.
TEST_F(EventsWindow, TheWelfareRingPlaysUntilTheWelfareTabIsOpened) {
  openMain();
  auto& unlock = *controllers().unlockController;
  struct Case {
    const char* name;
    void (tarvek::NewsController::*entry)();
    bool tapWelfare;
    bool ringShown;
    int keyState;  // of both keys afterwards
    size_t writes;  // of the record: both keys change in one
  };
  const Case cases[] = {
      {"state 2 plays on the activities tab", &tarvek::NewsController::showActivityWindow, false, true, 2, 0},
      {"a tap on the welfare tab ends it", &tarvek::NewsController::showActivityWindow, true, false, 3, 1},
      {"opening on the welfare tab ends it at once", &tarvek::NewsController::showWelfareWindow, false, false, 3, 1},
  };
  // Counts the 802 requests of type "unlock" from the given index on. Other 802 records are left
  // out, so saving something else does not spoil the count.
  const auto unlockWrites = [this](size_t from) {
    size_t n = 0;
    const auto& r = server.requests();
    for (size_t i = from; i < r.size(); ++i) n += r[i].code == 802 && r[i].args["type"].toString() == "unlock";
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both keys go back to 2 for each case, since a case that opens the welfare tab leaves them at
    // 3. The request index is taken after this, so nothing sent by the seeding is counted.
    unlock.setClickState(tarvek::UnlockType::BTN_NEWS_WELFARE, 2, false);
    unlock.setClickState(tarvek::UnlockType::BTN_MAIN_NEWS, 2, false);
    const size_t from = server.requests().size();
    open(c.entry);
    if (c.tapWelfare) {
      driver.tap(*window()->btn_welfare);
      EXPECT_TRUE(window()->item_welfare->visible());
      // shown() also needs an idle server, so the requests set off by the tap are finished before
      // the writes are counted.
      EXPECT_TRUE(waitFor([&] { return shown(); }));
    }
    EXPECT_EQ(unlockWrites(from), c.writes);
    EXPECT_EQ(window()->frame_welfare->visible(), c.ringShown);
    EXPECT_EQ(window()->frame_welfare->isPlaying(), c.ringShown);
    EXPECT_EQ(unlock.getClickState(tarvek::UnlockType::BTN_NEWS_WELFARE), c.keyState);
    EXPECT_EQ(unlock.getClickState(tarvek::UnlockType::BTN_MAIN_NEWS), c.keyState);
    if (c.ringShown) driver.screenshot("news_actives_tab_welfare_ring");
  }
}

TEST_F(EventsWindow, TheServerClockTicksEverySecondAndCatchesUpAfterABackgroundGap) {
  // Month and day are written without a leading zero, while hours, minutes and seconds have two
  // digits. Three hours and 53 seconds later, 09:07:03 becomes 12:07:56.
  EXPECT_EQ(tarvek::NewsModel::clockText(kSignedIn), "2024-3-5       09:07:03");
  EXPECT_EQ(tarvek::NewsModel::clockText(kSignedIn + 3 * 3600 + 53), "2024-3-5       12:07:56");
  openMain();
  open(&tarvek::NewsController::showActivityWindow);
  auto* label = window()->item_actives->label_time;
  const int shownAt = clock().time();
  EXPECT_EQ(label->text(), tarvek::NewsModel::clockText(shownAt));
  loop.advance(1000);
  EXPECT_EQ(label->text(), tarvek::NewsModel::clockText(shownAt + 1));
  driver.screenshot("news_actives_tab_clock");
  // Ten minutes in the background, where the loop runs at 0.01 fps.
  stage->setActive(false);
  // At 0.01 fps a frame comes every 100 seconds, so the ten minutes pass in about six frames. A
  // clock that added one second per tick would fall far behind here.
  loop.setFrameRate(0.01);
  loop.advance(600000);
  stage->setActive(true);
  loop.setFrameRate(30);
  loop.advance(1000);
  // The sum is 1 second before the gap, 600 in the background and 1 after it, so the label must
  // follow the time that has passed and not the number of ticks.
  EXPECT_EQ(label->text(), tarvek::NewsModel::clockText(shownAt + 602));
}

// The replies list the offers out of price order on purpose. The cards must come out as 30, 50 and
// the packs after them as 6, 30, 98, although the 6 yuan pack is cheaper than either card.
TEST_F(EventsWindow, ChargeOffersListMonthCardsFirstThenPacksEachFromTheCheapest) {
  server.answer(4000, testsupport::json(R"([
      {"configId": 7, "amount": 900, "icon": "", "lang": "name=大月卡#description=每日领取", "rmb": 50},
      {"configId": 8, "amount": 300, "icon": "", "lang": "name=月卡#description=每日领取", "rmb": 30}])"));
  // Only card 7 has days left. Card 8 is missing from this reply and must show 0 days.
  server.answer(4001, testsupport::json(R"([{"configId": 7, "validDay": 12}])"));
  server.answer(2000, testsupport::json(R"([
      {"configId": 1, "count": 980, "extraCount": 0, "rmb": 98, "validDay": 0},
      {"configId": 2, "count": 60, "extraCount": 6, "rmb": 6, "validDay": 0},
      {"configId": 3, "count": 300, "extraCount": 30, "rmb": 30, "validDay": 0}])"));
  // Pack 2 is in the obtained set, so its row reads as bought while pack 3 reads as not bought.
  server.answer(2011, testsupport::json(R"({"rechargeCount": 60, "obtainedRechargeConfigIdSet": [2]})"));
  openMain();
  open(&tarvek::NewsController::showChargeWindow);
  struct Row {
    const char* title;
    const char* describe;
    const char* money;
    const char* left;
    bool badge;
  };
  const Row expected[] = {
      {"月卡", "每日领取", "30元", "【剩余<font color='#66CC00'>0</font>天】", false},
      {"大月卡", "每日领取", "50元", "【剩余<font color='#66CC00'>12</font>天】", false},
      {"60晶钻", "首充此金额,可额外获得6晶钻", "6元", "【已购买】", true},
      {"300晶钻", "首充此金额,可额外获得30晶钻", "30元", "【未购买】", true},
  };
  auto rows = chargeRows();
  ASSERT_GE(rows.size(), 4u) << "four rows in view";
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(rows[i]->label_title->text(), expected[i].title);
    EXPECT_EQ(rows[i]->label_describe->text(), expected[i].describe);
    EXPECT_EQ(rows[i]->label_money->text(), expected[i].money);
    EXPECT_EQ(rows[i]->label_left->text(), expected[i].left);
    EXPECT_EQ(rows[i]->image_recommend->visible(), expected[i].badge);
    EXPECT_EQ(rows[i]->item_coin->clip_coin->visible(), i >= 2);
  }
  // The fifth offer may lie outside the view, so it is checked in the model and not through a row.
  auto list = news().model().getChargeList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4]->rmb, 98);
  EXPECT_TRUE(list[4]->describe.empty()) << "no extra: no second line";
  EXPECT_EQ(list[2]->leftTextColor, 0x999999u);
  EXPECT_EQ(list[3]->leftTextColor, 0x00CCFFu);
  driver.screenshot("news_charge_tab");
}

// One order is placed and paid while the choice changes underneath it, then each kind of failed
// order is tried. A failed order must free the button, show one alert and start no payment.
TEST_F(EventsWindow, ABuyPlacesAnOrderAndPaysTheOfferItWasPlacedFor) {
  testsupport::FakeEntryServer entry{loop};
  // The test keeps its own typed pointer, because the manager's field alone would not give access
  // to the recorded payments.
  auto platform = std::make_shared<RecordingPlatform>();
  openMain();
  tarvek::PlatformInterfaceManager::platformInterface = platform;
  tarvek::PlatformInterfaceManager::userServerGateWay = entry.entryUrl();
  tarvek::PlatformInterfaceManager::authCode = "a-s1";
  open(&tarvek::NewsController::showChargeWindow);
  // Searches the rows in view and gives null when the title is not among them, so the first use is
  // guarded by an assertion.
  auto rowOf = [&](const std::string& title) -> NewsChargeItemRendererUI* {
    for (auto* r : chargeRows())
      if (r->label_title->text() == title) return r;
    return nullptr;
  };

  // Nothing chosen: nothing is ordered.
  driver.tap(*window()->item_charge->btn_buy);
  frame();
  EXPECT_TRUE(entry.requestsOf("placeOrder").empty());

  ASSERT_NE(rowOf("60晶钻"), nullptr);
  driver.tap(*rowOf("60晶钻"));
  EXPECT_EQ(rowOf("60晶钻")->clip_back->frame(), 2);
  driver.screenshot("news_charge_tab_pack_chosen");
  auto* buy = window()->item_charge->btn_buy;
  driver.tap(*buy);
  // Checked straight after the tap with no wait: the pending state must be set at once, or a quick
  // second tap could place another order.
  EXPECT_TRUE(news().orderPending());
  // While the order is out the button shows it waits and takes no second order, even on another offer.
  EXPECT_TRUE(buy->disabled());
  // The choice moves to the other pack while the order is out. The payment checked below must
  // still carry the goods, name and amount of the first.
  driver.tap(*rowOf("300晶钻"));
  driver.tap(*buy);
  ASSERT_TRUE(waitFor([&] { return !news().orderPending(); }));
  EXPECT_FALSE(buy->disabled()) << "answered: the button is back";
  ASSERT_EQ(entry.requestsOf("placeOrder").size(), 1u);
  EXPECT_EQ(entry.requestsOf("placeOrder")[0].params["goodsConfigId"].toString(), "1");
  ASSERT_EQ(platform->pays.size(), 1u);
  const auto& p = platform->pays[0];
  EXPECT_EQ(p.orderId, "order-1");
  EXPECT_EQ(p.goodsId, "1");
  EXPECT_EQ(p.name, "60晶钻");
  // The amount is in fen, a hundredth of a yuan, so 600 stands for 6 yuan.
  EXPECT_EQ(p.fen, 600);
  EXPECT_EQ(p.crystals, 60);
  EXPECT_EQ(p.failTip, "充值失败");

  using F = testsupport::FakeEntryServer::Failure;
  for (F failure : {F::ErrorCode, F::Http500, F::NotJson, F::WrongData, F::Close, F::Stall}) {
    SCOPED_TRACE(static_cast<int>(failure));
    entry.fail("placeOrder", failure);
    driver.tap(*buy);
    if (failure == F::Stall) {
      // The clock moves on only once the server holds the unanswered connection, so the waiting
      // time is measured from a request that has really arrived.
      ASSERT_TRUE(waitFor([&] { return entry.unansweredConnections() > 0; }));
      loop.advance(10000);
      EXPECT_TRUE(buy->disabled()) << "still waiting, and it shows";
      EXPECT_FALSE(driver.reaches(*buy));
      // With the 10 seconds above this makes 21, so the client's timeout has to fall between 10
      // and 21 seconds.
      loop.advance(11000);
    }
    ASSERT_TRUE(waitFor([&] { return !news().orderPending(); }));
    EXPECT_FALSE(buy->disabled());
    ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
    EXPECT_EQ(alerts().queue().size(), 1u);
    EXPECT_EQ(alerts().queue().front().text, "购买失败，请重新购买");
    alerts().tap();
    // The one payment is that of the successful order above; the count must not grow with any
    // failure.
    EXPECT_EQ(platform->pays.size(), 1u) << "no payment";
  }
}

// The lock is tried from both sides: the tab inside the open window and the entry from the home
// page. Each must end in an alert and leave the player where they were.
TEST_F(EventsWindow, WithTheSignInLockedItsTabAndItsEntryOnlyAlert) {
  server.answer(2200, testsupport::json(R"([{"type": 4, "level": 20, "describe": "签到"}])"));
  openMain();
  rt::Value record = controllers().unlockController->record();
  // The record's key "4" is the type number of the unlock entry answered above, and 0 puts it in
  // the locked state.
  record.set("4", 0);
  open(&tarvek::NewsController::showActivityWindow);
  driver.tap(*window()->btn_sign);
  frame();
  EXPECT_TRUE(window()->item_actives->visible()) << "the tab stays";
  EXPECT_EQ(news().selectedIndex(), 1);
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_EQ(alerts().queue().front().text, "20级此功能开放");
  // The alert is dismissed here so that the one expected below can only come from the second
  // attempt.
  alerts().tap();

  // From the home page nothing opens but the alert.
  home();
  const size_t before = server.requests().size();
  news().showSignWindow();
  frame();
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_TRUE(homeShown());
  // The whole list of codes is compared, not just the open chain, so a locked entry may send
  // nothing at all.
  EXPECT_TRUE(codesFrom(before).empty());
}
