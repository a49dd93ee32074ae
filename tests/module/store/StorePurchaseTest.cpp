// Purchases as the player makes them: the ids sent, the purchase animation, the reveal of the strong cards
// with its border fade, the bought-cards window and its three ways on, refusals, and the reveal that the
// reward pop-up borrows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/module/alert/AlertUI.h"
#include "module/alert/AlertView.h"
#include "module/guide/GuideController.h"
#include "module/rewards/RewardsController.h"
#include "module/store/ShopScreen.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"
#include "ulvar/core/components/FrameClip.h"
#include "util/ModelManager.h"

namespace {

// Adds the purchase steps to the shop fixture. Tests run openMain() and open() first, since the
// rows that carry the buy buttons exist only on the shown page.
class ShopPurchase : public storetest::ShopScreen {
protected:
  /// The tutorial events the shop reports, in order.
  void listenToGuide() {
    // Call this before open(): the shop button's own event is the first one expected, and a
    // listener added later would miss it. A missing layer ends only this helper, not the calling
    // test.
    auto& layer = controllers().guideContriller->layer();
    ASSERT_TRUE(layer);
    for (const char* e : {"clickShopBtn", "clickBuyCards", "clickBackShop"})
      layer->addEventListener(e, [this, e](rt::Event&) { guideEvents.push_back(e); });
  }
  /// Taps a row's button and waits for the purchase's replies.
  void buy(ulvar::Component& button) {
    ASSERT_TRUE(driver.tap(button));
    // Idle means no loading overlay and no request under way. It does not mean the purchase
    // animation is over, so callers still find the input off here and go on with playAnimation().
    ASSERT_TRUE(waitFor([&] { return idle(); }));
  }
  // Reads the latest 1002 request, so at least one purchase must have been sent. After several
  // purchases it says nothing about the earlier ones.
  std::string idsSent() { return rt::toJson(server.requestsOf(1002).back().args["ids"]); }
  std::vector<std::string> guideEvents;
};

}  // namespace

TEST_F(ShopPurchase, ATenPackRevealsItsStrongCardsStrongestFirstThenListsEverythingBought) {
  openMain();
  listenToGuide();
  ASSERT_NO_FATAL_FAILURE(open());
  // Counting the requests here keeps those of the sign-in and the page opening out of the
  // codesFrom(before) checks below.
  const size_t before = server.requests().size();
  buy(*row(1)->btn_buy2);
  // A ten-pack is sent as the pack's id repeated ten times, not as an id with a count.
  EXPECT_EQ(idsSent(), "[1,1,1,1,1,1,1,1,1,1]");
  // The animation plays with the input off; the bought window waits under it.
  ASSERT_NE(frameWindow(), nullptr) << traceTail();
  EXPECT_FALSE(inputOn());
  EXPECT_TRUE(frameWindow()->frame_box->parent());
  EXPECT_TRUE(boughtWindow()->parent());
  // The window is already attached but its arrows stay hidden during the animation; they are
  // checked again after the reveal, when ten entries are listed.
  EXPECT_FALSE(boughtWindow()->image_arrow_1->visible());
  driver.screenshot("store_purchase_animation");
  playAnimation();
  EXPECT_TRUE(inputOn()) << "the first card gives the input back";
  ASSERT_NE(frameWindow(), nullptr) << traceTail();

  // Two five-star cards, then the four-star rune; the four-star card of cost 99 is not revealed.
  EXPECT_EQ(revealAll(), (std::vector<std::string>{"刘备", "曹操", "冰符"}));
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(frameWindow(), nullptr) << "the frame window is dropped with the reveal";
  // The purchase itself, then the shop's counters, then the currencies. The order is part of what
  // is checked.
  EXPECT_EQ(codesFrom(before), (std::vector<int>{1002, 1001, 500}));
  EXPECT_TRUE(store().boughtShowing());
  // Everything bought is listed, including 木人, which the reveal left out. Duplicates keep their
  // own entries: 张飞 and 黄巾力士 each appear twice, which makes ten names.
  EXPECT_EQ(boughtNames(), (std::vector<std::string>{"刘备", "曹操", "冰符", "木人", "张飞", "火符", "张飞",
                                                     "黄巾力士", "黄巾力士", "风符"}));
  EXPECT_TRUE(boughtWindow()->image_arrow_1->visible());
  EXPECT_TRUE(boughtWindow()->image_arrow_2->visible());
  driver.screenshot("store_bought_cards");
  EXPECT_EQ(guideEvents, (std::vector<std::string>{"clickShopBtn", "clickBuyCards"}));

  // Back: the window goes, the shop shows the new counter.
  driver.tap(*boughtWindow()->btn_back);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  driver.frame(2);
  EXPECT_EQ(boughtWindow(), nullptr);
  EXPECT_FALSE(store().boughtShowing());
  // Three were bought before and the ten-pack counts as ten purchases, so the row goes from 3 to
  // 13. The extra 1001 checked below is the reload that brings the new counter.
  EXPECT_EQ(row(1)->label_describe->text(), "随机获得一张卡牌或符文(今天已购买13次)");
  EXPECT_EQ(guideEvents.back(), "clickBackShop");
  EXPECT_EQ(codesFrom(before), (std::vector<int>{1002, 1001, 500, 1001}));
}

TEST_F(ShopPurchase, TheBorderFadesTheCardInAndTapsCountOnlyOnceItHasPlayed) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  buy(*row(1)->btn_buy1);
  EXPECT_EQ(idsSent(), "[1]");
  ASSERT_TRUE(waitFor([&] { return frameWindow()->box_get_card->parent(); }));
  auto* ui = frameWindow();
  // The steps below begin at frame 2 and the loop can only move forward, so a reveal found later
  // than that could not match the first step.
  EXPECT_LE(store().borderFrame(), 2) << "it starts at the first frame";
  EXPECT_FALSE(ui->frame_stars->visible());
  struct Step {
    int frame;
    double alpha;
  };
  // The card stays transparent up to frame 5 and then gains a sixth per frame: frame 8 gives (8 -
  // 5) / 6 = 0.5 and frame 11 gives (11 - 5) / 6 = 1.
  const Step steps[] = {{2, 0}, {4, 0}, {5, 0}, {8, 0.5}, {11, 1}};
  for (const Step& s : steps) {
    while (store().borderFrame() < s.frame) {
      // A tap before the border has played does nothing.
      driver.tap(*ui);
      driver.frame();
    }
    SCOPED_TRACE(s.frame);
    EXPECT_EQ(store().borderFrame(), s.frame);
    // borderFrame() counts from 1 while the clip counts from 0, hence the difference of one.
    EXPECT_EQ(ui->frame_border->frame(), s.frame - 1);
    EXPECT_NEAR(ui->item_card->alpha(), s.alpha, 1e-9);
    // Still attached after a tap on every frame so far, so none of those taps ended the reveal.
    EXPECT_TRUE(ui->box_get_card->parent());
  }
  driver.screenshot("store_reveal_fading");
  playBorder();
  EXPECT_EQ(ui->frame_border->frame(), ui->frame_border->totalFrame() - 1);
  // The stars were hidden when the border began and appear only once it has reached its last
  // frame.
  EXPECT_TRUE(ui->frame_stars->visible());
  EXPECT_TRUE(ui->frame_stars->isPlaying());
  driver.screenshot("store_reveal");
  // This was the only strong card, so the first tap that counts ends the whole reveal.
  driver.tap(*ui);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(frameWindow(), nullptr);
  EXPECT_EQ(boughtNames(), (std::vector<std::string>{"刘备"}));
  EXPECT_FALSE(boughtWindow()->image_arrow_1->visible());
}

TEST_F(ShopPurchase, ContinueBuyingKeepsTheWindowAndHomeLeavesTheShop) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  buy(*row(1)->btn_buy1);
  playAnimation();
  revealAll();
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  // Continue buys the same ids again.
  driver.tap(*boughtWindow()->btn_buy);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(idsSent(), "[1]");
  EXPECT_TRUE(boughtWindow()->parent()) << "it stays under the new animation";
  // The list is refilled only after the reveal, so the new cards are not given away under the
  // animation.
  EXPECT_EQ(boughtNames(), (std::vector<std::string>{"刘备"})) << "still the previous purchase";
  playAnimation();
  revealAll();
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  // Both purchases send the same ids, so only the count proves that the button sent a second
  // request.
  EXPECT_EQ(server.requestsOf(1002).size(), 2u);

  driver.tap(*boughtWindow()->btn_top_page);
  ASSERT_TRUE(waitFor([&] { return homeShown() && idle(); }));
  EXPECT_EQ(boughtWindow(), nullptr);
  EXPECT_EQ(page(), nullptr);
  EXPECT_FALSE(store().boughtShowing());
  driver.frame();
  EXPECT_TRUE(inputOn());
}

TEST_F(ShopPurchase, RefusedPurchasesShowTheirTextAndChangeNothing) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  struct Case {
    const char* name;
    int errorNo;
    const char* alert;
  };
  // The limit's text is built from the pack's name and its daily maximum of 50; the currency's
  // text names no pack.
  const Case cases[] = {
      {"the limit", 1000, "群雄卡包每天只能购买50次,请明天再来"},
      {"no crystal", 501, "晶钻不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = server.requests().size();
    server.fail(1002, c.errorNo, 1);
    buy(*row(1)->btn_buy1);
    driver.frame(2);
    // A refusal is not followed by the counter and currency requests that a successful purchase
    // makes.
    EXPECT_EQ(codesFrom(before), (std::vector<int>{1002}));
    EXPECT_EQ(frameWindow(), nullptr);
    EXPECT_EQ(boughtWindow(), nullptr);
    EXPECT_TRUE(inputOn());
    ASSERT_TRUE(alerts().alertShowing());
    EXPECT_EQ(alerts().view().alert().text_content->textField().text(), c.alert);
    // The cases share one page, so the alert has to be closed before the next case taps the row.
    alerts().tap();
    driver.frame();
  }
}

TEST_F(ShopPurchase, APackTappedAgainWhileItsPurchaseIsUnansweredIsBoughtOnce) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  server.silence(1002, 1);
  // Tapped directly because buy() waits for the reply, which is held back here.
  ASSERT_TRUE(driver.tap(*row(1)->btn_buy1));
  driver.frame();
  // The overlay's limit gives the input back while the purchase is still out.
  loop.advance(7500);
  while (alerts().alertShowing()) alerts().tap(), driver.frame();
  // Without the input back, the taps below would reach nothing and the count of one would prove
  // nothing.
  ASSERT_TRUE(inputOn());
  driver.tap(*row(1)->btn_buy1);
  driver.tap(*row(1)->btn_buy2);
  driver.frame(2);
  // The pending purchase blocks both buttons of the row, the single and the ten-pack alike.
  EXPECT_EQ(server.requestsOf(1002).size(), 1u) << "no second charge";
}

TEST_F(ShopPurchase, AFailedRefreshAfterAPurchaseStillShowsWhatWasPaidFor) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  // The 1001 after the purchase fails, then the currencies: the window still fills and its buttons work.
  server.fail(1001, 7, 1);
  server.fail(500, 7, 1);
  buy(*row(1)->btn_buy1);
  playAnimation();
  // The reveal takes its cards from the purchase's own reply, so the failed refreshes cannot empty
  // it.
  EXPECT_EQ(revealAll(), (std::vector<std::string>{"刘备"}));
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(boughtNames(), (std::vector<std::string>{"刘备"}));
  while (alerts().alertShowing()) alerts().tap(), driver.frame();
  driver.tap(*boughtWindow()->btn_back);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(boughtWindow(), nullptr);
  EXPECT_TRUE(inputOn());
}

TEST_F(ShopPurchase, AFrameWindowTakenAwayMidAnimationGivesTheInputBack) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  buy(*row(1)->btn_buy1);
  // The window must be taken away while the animation still holds the input off, or the check
  // after it would pass trivially.
  ASSERT_FALSE(inputOn());
  mainWindow().removePopUp(store().view().frame().window());
  // No frame is driven in between: removing the window has to restore the input by itself, as the
  // animation that would have done so is gone.
  EXPECT_TRUE(inputOn());
  // The next purchase builds its own frame window and plays through.
  driver.tap(*boughtWindow()->btn_buy);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  playAnimation();
  EXPECT_EQ(revealAll(), (std::vector<std::string>{"刘备"}));
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  driver.frame();
  EXPECT_TRUE(inputOn());
}

TEST_F(ShopPurchase, TheRevealOfAnEmptyListEndsAtOnceAndTheRewardPopUpRevealsThroughIt) {
  openMain();
  int done = 0;
  store().starFrameShow(std::make_shared<tarvek::CardItemVoArray>(), rt::Handler([&] { ++done; }));
  // The handler runs inside the call, before any frame is driven. An empty list and a null one
  // behave alike, and neither builds a frame window.
  EXPECT_EQ(done, 1);
  store().starFrameShow(nullptr, rt::Handler([&] { ++done; }));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(frameWindow(), nullptr);

  // A five-star card among the rewards: the reveal shows it before the pop-up goes on.
  auto* rewards = controllers().rewardsController;
  auto items = tarvek::RewardsController::getList(testsupport::json(R"({"cardConfigId": [1]})"));
  rewards->showWindow(items, rt::Handler([&] { ++done; }));
  // Waiting for the window alone is not enough, because a tap before the border has played is
  // ignored.
  ASSERT_TRUE(waitFor([&] { return frameWindow() && store().revealTapsOn(); }));
  EXPECT_EQ(frameWindow()->item_card->label_name->text(), "刘备");
  driver.tap(*frameWindow());
  driver.frame();
  EXPECT_EQ(frameWindow(), nullptr);
  EXPECT_TRUE(rewards->view().running()) << "the pop-up goes on with its card";
}

TEST_F(ShopPurchase, TheScrollArrowsShowFromSixBoughtEntries) {
  openMain();
  ASSERT_NO_FATAL_FAILURE(open());
  // Five and six stand on either side of the threshold. Zero comes last so that the window, kept
  // open from the round before, has to hide arrows it was already showing.
  for (int n : {5, 6, 0}) {
    SCOPED_TRACE(n);
    rt::Value list = rt::Value::array();
    for (int i = 0; i < n; ++i) list.push(testsupport::json(R"({"cardConfigId": [3]})"));
    server.answer(1002, rt::Value::object({{"rewardsList", list}}));
    // The first round buys from the row; later rounds use the button of the bought window, which
    // stays open between them. The cast gives both arms of the conditional the common type that
    // buy() takes.
    buy(boughtWindow() ? static_cast<ulvar::Component&>(*boughtWindow()->btn_buy) : *row(1)->btn_buy1);
    // Nothing of four stars: the animation ends in the bought window at once.
    ASSERT_TRUE(waitFor([&] { return !frameWindow() && idle(); }));
    driver.frame();
    // An empty reward list still opens the window, with no entries, and the list is replaced
    // rather than added to: 6 entries become 0, not 6 again.
    EXPECT_EQ(boughtNames().size(), static_cast<size_t>(n));
    EXPECT_EQ(boughtWindow()->image_arrow_1->visible(), n >= 6);
    EXPECT_EQ(boughtWindow()->image_arrow_2->visible(), n >= 6);
    EXPECT_TRUE(inputOn());
  }
}
