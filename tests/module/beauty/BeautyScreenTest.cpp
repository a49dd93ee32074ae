// The beauty screen as a player opens and buys: the beauty it opens on, buying by condition type, the
// flower offers, and the new-feature ring and lock.
#include <gtest/gtest.h>

#include "data/RankFightData.h"
#include "layouts/module/alert/VipSimpleAlertUI.h"
#include "layouts/module/beauty/BeautyBuyAlertUI.h"
#include "module/alert/AlertView.h"
#include "module/beauty/BeautyWorld.h"
#include "module/unlock/UnlockController.h"
#include "module/vip/VipController.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace beautytest {
namespace {

// Each test signs in, opens the screen through BeautyWorld and acts by real taps on the page.
// Requests are read from an index taken just before the action, so earlier traffic does not count,
// and tutorial events collect in heard.
class BeautyScreen : public BeautyWorld {
protected:
  // Null while the offers are closed, so it serves both as the open check and as the way to the
  // labels and buttons.
  tarvek::BeautyView::BuyUI* offers() { return beauty().view().buyAlert().ui(); }
};

// The three cases cover each way the opening page is picked. Group 0 has 小乔 seated and opens on
// her; group 1 has nobody and falls back to the first page; id 6 is seated but not listed, so it
// falls back as well and marks no page.
TEST_F(BeautyScreen, OpensOnTheGroupsBeautyOrTheFirst) {
  signIn();
  struct Case {
    const char* name;
    int group;
    int seated;  // beautyId of the group, -1 to leave the fixture's
    const char* pages;
  };
  for (const Case& c : {Case{"current group", -1, -1, "貂蝉 [小乔*] 大乔 甄姬 蔡文姬"},
                        Case{"a group without one", 1, -1, "[貂蝉] 小乔 大乔 甄姬 蔡文姬"},
                        Case{"a hidden one seated", 1, 6, "[貂蝉] 小乔 大乔 甄姬 蔡文姬"}}) {
    SCOPED_TRACE(c.name);
    // Written to the fake server's deck record before the opening. A value of -1 leaves the record
    // alone.
    if (c.seated >= 0) fake->deckRecord()["groups"][static_cast<size_t>(c.group)].set("beautyId", c.seated);
    const size_t from = server.requests().size();
    openBeauty(c.group);
    EXPECT_EQ(requestsFrom(from).front(), R"(1701 {"ids":null})");
    EXPECT_EQ(pages(), c.pages);
    EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL_CLOUD_WITH_BUTTONS");
    EXPECT_FALSE(ui().btn_back->visible()) << "the page has its own back button";
    EXPECT_EQ(heard.back(), "clickConfimInBeauty");
  }
  // The first page: its arrow shows the end.
  EXPECT_EQ(page()->clip_left->frame(), 1);
  // The two arrows use opposite frames here: on the first page the left clip stands at 1 and the
  // right one, with pages still to come, at 0.
  EXPECT_EQ(page()->clip_right->frame(), 0);
  EXPECT_FALSE(page()->btn_favor->visible());
  EXPECT_TRUE(page()->btn_get_her->visible());
  // The curtains show ownership by position: x 0 is closed over a beauty not owned, while an owned
  // one has them drawn 270 to either side, as checked for 小乔 below.
  EXPECT_EQ(page()->image_curtain_left->x(), 0);
  EXPECT_EQ(page()->label_cost->text(), "花费鲜花:3");
  EXPECT_FALSE(page()->btn_set->visible());
  EXPECT_FALSE(page()->btn_release->visible());
  driver.screenshot("beauty_not_owned");
  // The tap on the end arrow lands but does not wrap round to 蔡文姬.
  ASSERT_TRUE(tapped(page()->clip_left));
  EXPECT_EQ(shown(), "貂蝉");
  goTo("小乔");
  EXPECT_EQ(page()->label_level->text(), "Lv1");
  EXPECT_EQ(page()->label_left_times->text(), "4/5");
  EXPECT_TRUE(page()->btn_favor->visible());
  EXPECT_FALSE(page()->btn_get_her->visible());
  EXPECT_EQ(page()->image_curtain_left->x(), -270);
  EXPECT_EQ(page()->image_curtain_right->x(), 270);
  EXPECT_EQ(page()->item_value_1->label_value->text(), "3");
  EXPECT_EQ(page()->item_value_2->label_value->text(), "300");
  driver.screenshot("beauty_owned");
  ASSERT_TRUE(tapped(page()->btn_back));
  EXPECT_TRUE(ui().btn_back->visible() || homeShown());
  EXPECT_FALSE(beauty().view().page().isShown());
}

// The refusal happens on the client, with no request sent. The refused beauty is remembered for a
// return through the page stack, while a fresh opening goes back to the group's own choice.
TEST_F(BeautyScreen, AVipRefusalKeepsHerUntilTheNextOpening) {
  signIn();
  openBeauty();
  goTo("甄姬");
  EXPECT_EQ(page()->label_cost->text(), "VIP等级达到:5");
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_get_her));
  // The alert object outlives its window: showing() tells whether it is up, and calling it gives
  // the layout.
  auto& vip = alerts().view().vipSimpleAlert;
  ASSERT_TRUE(vip.showing());
  EXPECT_EQ(vip().label_content->text(), "VIP等级不够");
  EXPECT_TRUE(requestsFrom(from).empty());
  EXPECT_EQ(beauty().lastId(), 5);
  ASSERT_TRUE(tapped(vip().btn_cancel));
  // Shown again through the page stack (back from a page above): on her.
  controllers().vipController->showWindow();
  // The change to the VIP page must be complete, with the server idle and the loader gone, before
  // goBack can be tested as a return from it.
  ASSERT_TRUE(waitFor([this] { return !pageShown() && server.idle() && !loader().isShowing(); }));
  settle();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([this] { return pageShown(); }));
  settle();
  EXPECT_EQ(shown(), "甄姬");
  openBeauty();
  EXPECT_EQ(shown(), "小乔");
  // A refused beauty that is not listed (孙尚香 is hidden): the group's one, else the first.
  EXPECT_EQ(beauty().model().getConfigBeauty(0, 6)->name, "小乔");
  // Same id, different group: group 0 answers with its seated 小乔, group 1 has nobody seated and
  // answers with the first page.
  EXPECT_EQ(beauty().model().getConfigBeauty(1, 6)->name, "貂蝉");
}

// A buy either sends 1702 or opens the flower offers, never both. 貂蝉 comes last because the checks
// after the loop read the page the loop ends on.
TEST_F(BeautyScreen, BuyingByConditionType) {
  signIn();
  // 小乔 (hero level) not owned yet, for the case of type 2.
  fake->beauties() = rt::Value::array();
  struct Case {
    const char* name;
    bool sent;  // 1702 goes out; else the offers open
  };
  for (const Case& c : {Case{"蔡文姬", false}, Case{"大乔", true}, Case{"小乔", true}, Case{"貂蝉", true}}) {
    SCOPED_TRACE(c.name);
    openBeauty();
    goTo(c.name);
    const size_t from = server.requests().size();
    ASSERT_TRUE(tapped(page()->btn_get_her));
    const auto sent = requestsFrom(from);
    if (c.sent) {
      ASSERT_FALSE(sent.empty());
      // The expected id comes from the info panel, which still shows the same beauty after the
      // purchase.
      EXPECT_EQ(sent.front(), "1702 {\"id\":" + std::to_string(beauty().view().shown()->configId) + "}");
      EXPECT_FALSE(offers());
      // Clears a text alert if one is up, so it cannot take the taps of the next case.
      dismissAlert();
    } else {
      EXPECT_TRUE(sent.empty());
      ASSERT_TRUE(offers());
      ASSERT_TRUE(tapped(offers()->btn_close));
      EXPECT_FALSE(offers());
    }
  }
  // 貂蝉's price equals the flowers held: bought, shown owned, the group's mark still on 小乔's page.
  EXPECT_EQ(pages(), "[貂蝉] 小乔* 大乔 甄姬 蔡文姬");
  EXPECT_TRUE(beauty().view().shown()->isEnable);
  EXPECT_TRUE(page()->btn_favor->visible());
  EXPECT_EQ(page()->image_curtain_left->x(), -270);
  // She costs 3 flowers and 3 were held, so the count drops to exactly 0: a price equal to the
  // holding is enough.
  EXPECT_EQ(page()->item_value_1->label_value->text(), "0");
  // heard is not cleared between cases, so 3 matches the three purchases sent; opening the offers
  // for 蔡文姬 adds none.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "clickGetBeautyEnd"), 3);
}

// Click state 2 makes the page open with the ring playing and the pager locked. Buying moves the
// state to 3 and removes the ring at once, but the pager is freed only by the next opening.
TEST_F(BeautyScreen, TheNewFeatureLocksThePagerUntilShownAgain) {
  signIn();
  auto& unlock = *controllers().unlockController;
  unlock.setClickState(tarvek::UnlockType::BTN_BEAUTY, 2, false);
  // Group 1 has no beauty, so the screen opens directly on 貂蝉, who can be bought without moving
  // the locked pager.
  openBeauty(1);
  EXPECT_TRUE(page()->frame_center_glow->visible());
  EXPECT_TRUE(page()->frame_center_glow->isPlaying());
  EXPECT_FALSE(page()->list_beauties->engine().enableMove);
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_get_her));
  EXPECT_EQ(requestsFrom(from).front(), R"(1702 {"id":1})");
  // The order matters: the purchase goes first, then the click state, then the refreshed beauties
  // and 500.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1702, 802, 1701, 500})) << "the clicked key is saved";
  EXPECT_EQ(unlock.getClickState(tarvek::UnlockType::BTN_BEAUTY), 3);
  EXPECT_EQ(page()->frame_center_glow->parent(), nullptr) << "the ring leaves the page";
  EXPECT_FALSE(page()->list_beauties->engine().enableMove) << "locked until shown again";
  openBeauty(1);
  EXPECT_TRUE(page()->list_beauties->engine().enableMove);
  EXPECT_FALSE(page()->frame_center_glow->visible());
}

// Starting from 3 flowers, the first button sends exchange 2 and leaves 4, the second sends
// exchange 3 and leaves 14. The alert stays open throughout, so the button pointers taken at the
// loop's head remain usable.
TEST_F(BeautyScreen, FlowerOffersBuyTheFirstTwoAndStayOpen) {
  signIn();
  openBeauty();
  ASSERT_TRUE(tapped(page()->btn_add));
  ASSERT_TRUE(offers());
  EXPECT_EQ(offers()->label_1->text(), "晶钻:10");
  EXPECT_EQ(offers()->label_2->text(), "晶钻:90");
  driver.screenshot("beauty_offers");
  for (auto [button, id, flowers] : {std::tuple{offers()->btn_1, 2, "4"}, {offers()->btn_2, 3, "14"}}) {
    const size_t from = server.requests().size();
    ASSERT_TRUE(tapped(button));
    EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{"502 {\"id\":" + std::to_string(id) + "}", "500"}));
    EXPECT_EQ(page()->item_value_1->label_value->text(), flowers);
    ASSERT_TRUE(offers()) << "open for another purchase";
  }
  ASSERT_TRUE(tapped(offers()->btn_close));
  // With a single offer row the texts stay empty and the buttons send nothing.
  tarvek::ModelManager::store<tarvek::RankFightData>()->exchangeConfigInfo = testsupport::json(
      R"([{"configId": 2, "associateModuleType": 2, "sourceConsumes": [{"term": 2, "amount": 10}]}])");
  // The rows were swapped while the offers were closed, so this opening is the first to work from
  // the single row.
  ASSERT_TRUE(tapped(page()->btn_add));
  ASSERT_TRUE(offers());
  EXPECT_EQ(offers()->label_1->text(), "");
  EXPECT_EQ(offers()->label_2->text(), "");
  const size_t from = server.requests().size();
  // The taps must land for the empty request list to mean anything: the buttons are still there,
  // they just have nothing to sell.
  ASSERT_TRUE(tapped(offers()->btn_1));
  ASSERT_TRUE(tapped(offers()->btn_2));
  EXPECT_TRUE(requestsFrom(from).empty());
}

// A tap that has sent an exchange blocks both buttons until the answer comes or the offers are
// opened anew, even when the loader overlay no longer holds input back.
TEST_F(BeautyScreen, AnOfferSpendsOncePerTapWhileItIsUnanswered) {
  signIn();
  openBeauty();
  ASSERT_TRUE(tapped(page()->btn_add));
  ASSERT_TRUE(offers());
  // Withholds one answer only, so the exchange sent after the reopening is answered normally.
  server.silence(tarvek::GameCommand::CURRENCY_EXCHANGE, 1);
  driver.tap(*offers()->btn_1);
  driver.frame();
  ASSERT_EQ(server.requestsOf(tarvek::GameCommand::CURRENCY_EXCHANGE).size(), 1u);
  // The overlay's limit hands input back with the exchange still unanswered: the taps spend nothing more.
  driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
  driver.frame(3);
  dismissAlert();
  ASSERT_TRUE(offers());
  // Both taps are required to reach their buttons. This shows that the offers themselves hold the
  // second request back, not an overlay swallowing the input.
  EXPECT_TRUE(driver.tap(*offers()->btn_1));
  EXPECT_TRUE(driver.tap(*offers()->btn_2));
  settle();
  EXPECT_EQ(server.requestsOf(tarvek::GameCommand::CURRENCY_EXCHANGE).size(), 1u) << "no second charge";
  // The offers opened again buy again.
  ASSERT_TRUE(tapped(offers()->btn_close));
  ASSERT_TRUE(tapped(page()->btn_add));
  ASSERT_TRUE(tapped(offers()->btn_1));
  // One exchange from before the silence and one from after the reopening make two; the blocked
  // taps added nothing.
  EXPECT_EQ(server.requestsOf(tarvek::GameCommand::CURRENCY_EXCHANGE).size(), 2u);
}

}  // namespace
}  // namespace beautytest
