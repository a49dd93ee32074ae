// The activities tab as a player uses it: the rows that come and go with the invitation event, the charge
// and VIP rows, and the gift-code pop-up against the fake server's codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsActivesItemRendererUI.h"
#include "layouts/module/news/NewsActivesUI.h"
#include "layouts/module/news/NewsChargeUI.h"
#include "layouts/module/news/NewsInputUI.h"
#include "module/news/NewsWorld.h"
#include "module/vip/VipController.h"
#include "support/Screens.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/TextInput.h"
#include "ulvar/core/components/UMenuButton.h"

namespace {

using tarvek::module::news::NewsActivesItemRendererUI;
using tarvek::module::news::NewsInputUI;
using Codes = std::vector<int>;

// Fixture for the activities tab. The tests set the store and the fake server first, then open the
// window and read the list's live rows through these helpers. Rows and the pop-up are looked up
// again on each call, because reopening or reselecting the tab can change which rows there are.
class Activities : public newstest::NewsWorld {
protected:
  std::vector<NewsActivesItemRendererUI*> rows() {
    return rowsOf<NewsActivesItemRendererUI>(*window()->item_actives->list_actives);
  }
  // The background frame tells the kind of row: 0 VIP, 1 charge, 2 invitation, 3 gift code. The
  // vector therefore checks both which rows are there and their order.
  std::vector<int> frames() {
    std::vector<int> out;
    for (auto* r : rows()) out.push_back(r->clip_back->frame());
    return out;
  }
  /// The invitation runs for `seconds` more.
  void inviteRunsFor(int seconds) {
    // The duration counts from the server's opening, so the time already elapsed is added. Opened
    // 1000 seconds ago, 120 gives 1120 and the event still runs, while -1 gives 999, which is
    // already past.
    store().friendInviteConfigInfo.set("validDuration", clock().time() - clock().serverOpenTime() + seconds);
  }
  // Null while the pop-up is closed; the tests use that as their check for closed.
  NewsInputUI* input() { return news().view().input().ui(); }
  /// Opens the gift-code pop-up from its row.
  void openInput() {
    // Scrolled to the last row, where the gift code stands.
    auto& list = *window()->item_actives->list_actives;
    list.setPageIndex(static_cast<int>(list.array().length()) - 1);
    loop.advance(100);
    // Found by its visible button and not by index, since the invitation row moves the gift code
    // from index 2 to 3.
    NewsActivesItemRendererUI* giftRow = nullptr;
    for (auto* r : rows())
      if (r->btn_input->visible()) giftRow = r;
    // A fatal assertion leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_NE(giftRow, nullptr);
    ASSERT_TRUE(driver.tap(*giftRow->btn_input));
    ASSERT_NE(input(), nullptr);
    driver.frame();
  }
  // Takes the whole queue, so comparing it with a single text also proves that no second alert was
  // raised.
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  void dismissAlerts() {
    while (alerts().alertShowing()) alerts().tap();
    driver.frame(2);
  }
  // Covers the whole test, not just the last step: back() is the newest code, and an empty result
  // means none was ever sent.
  std::vector<std::string> sentCodes() {
    std::vector<std::string> out;
    for (const auto& r : server.requestsOf(4101)) out.push_back(r.args["code"].toString());
    return out;
  }
};

}  // namespace

TEST_F(Activities, TheInvitationRowComesAndGoesWithTheEventAndTheChargeRowSwitchesToTheChargeTab) {
  openMain();
  inviteRunsFor(-1);
  open(&tarvek::NewsController::showActivityWindow);
  EXPECT_EQ(frames(), (std::vector<int>{1, 0, 3})) << "charge, VIP, gift code";

  home();
  // Longer than the checks up to the screenshots need, yet shorter than the three minutes that
  // pass later.
  inviteRunsFor(120);
  open(&tarvek::NewsController::showActivityWindow);
  ASSERT_EQ(frames(), (std::vector<int>{1, 0, 2, 3})) << "the invitation third";
  auto* invite = rows()[2];
  EXPECT_TRUE(invite->box_invite->visible());
  EXPECT_FALSE(invite->btn_charge->visible() || invite->btn_vip->visible() || invite->btn_input->visible());
  EXPECT_EQ(invite->label_invite_content->text(), "邀请好友");
  EXPECT_EQ(invite->label_invite_friend_num->text(), "2");
  EXPECT_EQ(invite->label_invite_key->text(), "ZY3F9K");
  EXPECT_TRUE(rows()[0]->btn_charge->visible());
  EXPECT_FALSE(rows()[0]->box_invite->visible());
  EXPECT_TRUE(rows()[1]->btn_vip->visible());
  driver.screenshot("news_actives_tab");
  window()->item_actives->list_actives->setPageIndex(2);
  loop.advance(100);
  driver.screenshot("news_actives_tab_invitation");

  // Three minutes in the background carry the clock past the event's end: the next selection has no
  // invitation row.
  stage->setActive(false);
  // One frame per 100 seconds, so the 180 seconds take a frame or two instead of 5400 at 30 frames
  // a second. The normal rate must be back before the taps below.
  loop.setFrameRate(0.01);
  loop.advance(180000);
  stage->setActive(true);
  loop.setFrameRate(30);
  // Going to another tab and back forces a new selection, which is when the ended event loses its
  // row.
  driver.tap(*window()->btn_charge);
  driver.tap(*window()->btn_actives);
  driver.frame(3);
  EXPECT_EQ(frames(), (std::vector<int>{1, 0, 3}));

  // The charge row: the open chain again and tab 3 on the same page.
  const auto page = news().view().page().window();
  const size_t before = server.requests().size();
  ASSERT_TRUE(driver.tap(*rows()[0]->btn_charge));
  ASSERT_TRUE(waitFor([&] { return shown() && window()->item_charge->visible(); }));
  EXPECT_EQ(codesFrom(before), (Codes{2011, 4001}));
  // The same window as before the tap: the tab changed in place and no second page was opened.
  EXPECT_EQ(news().view().page().window(), page);
  EXPECT_FALSE(window()->item_actives->visible());
}

TEST_F(Activities, WithoutItsRecordTheRunningInvitationShowsItsTextAndNoCode) {
  openMain();
  inviteRunsFor(3600);
  store().friendInviteGetInfo = rt::Value::null();
  // The record is emptied above and its request fails too, so the page opens with the event
  // running but no record to show.
  server.fail(3901, 1, 1);
  open(&tarvek::NewsController::showActivityWindow);
  // Four rows, because the invitation row depends on the event's duration and not on the record.
  ASSERT_EQ(rows().size(), 4u);
  EXPECT_EQ(rows()[2]->label_invite_content->text(), "邀请好友");
  // Without the record the count falls back to 0 and the code to an empty text, while the content
  // line above still shows.
  EXPECT_EQ(rows()[2]->label_invite_friend_num->text(), "0");
  EXPECT_EQ(rows()[2]->label_invite_key->text(), "");
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("its record is missing") != std::string::npos; }),
            lines.end());

  // The VIP row leaves for the VIP page.
  ASSERT_TRUE(driver.tap(*rows()[1]->btn_vip));
  ASSERT_TRUE(waitFor([&] {
    return controllers().vipController->view().window().isShown() && !loader().isShowing() && server.idle();
  }));
  EXPECT_FALSE(news().view().page().isShown());
}

TEST_F(Activities, TheGiftCodeIsSentAsTypedAndOnlyAnAcceptedCodeClosesThePopUp) {
  openMain();
  open(&tarvek::NewsController::showActivityWindow);
  ASSERT_NO_FATAL_FAILURE(openInput());
  driver.screenshot("news_gift_code_input");

  // Empty: the alert, nothing sent.
  driver.tap(*input()->btn_confirm);
  EXPECT_EQ(alertTexts(), std::vector<std::string>{"请输入礼品码"});
  dismissAlerts();
  EXPECT_TRUE(sentCodes().empty());

  // A 21st character is refused.
  ASSERT_TRUE(driver.type("input_key", "ABCDEFGHIJKLMNOPQRST"));
  // Typed on into the field that already holds 20 characters, so the unchanged text below shows
  // the limit.
  driver.typeText("U");
  EXPECT_EQ(input()->input_key->text(), "ABCDEFGHIJKLMNOPQRST");
  input()->input_key->setText("");

  struct Case {
    const char* name;
    std::string code;
    const char* alert;
    bool closes;
  };
  // The order matters: the last case is refused only because the accepted one before it has used
  // up that kind of code.
  const Case cases[] = {
      {"blanks, sent unchanged", "   ", "激活码输入错误请重新输入", false},
      {"used", testsupport::FixtureWorld::kUsedGiftCode, "该激活码已被使用", false},
      {"expired", testsupport::FixtureWorld::kExpiredGiftCode, "该激活码已过期", false},
      {"accepted", testsupport::FixtureWorld::kGiftCode, "兑换成功！请到宝箱中领取", true},
      {"the same kind again", testsupport::FixtureWorld::kGiftCode, "该类激活码已使用过，请勿重复", false},
  };
  const size_t gifts = fake->gifts().length();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only an accepted code closes the pop-up, so this reopens it for the case that follows; after
    // a refusal it is still open.
    if (!input()) {
      ASSERT_NO_FATAL_FAILURE(openInput());
    }
    // A refused code stays in the field, so it is cleared to keep it out of the next one.
    input()->input_key->setText("");
    ASSERT_TRUE(driver.type("input_key", c.code));
    driver.tap(*input()->btn_confirm);
    ASSERT_TRUE(waitFor([&] { return !loader().isShowing() && server.idle() && alerts().alertShowing(); }));
    EXPECT_EQ(sentCodes().back(), c.code);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{c.alert});
    dismissAlerts();
    EXPECT_EQ(input() == nullptr, c.closes);
    if (c.closes) {
      // The gift the code brought waits in the home page's gift box.
      auto* box = controllers().menuController->window()->box_box;
      EXPECT_TRUE(waitFor([&] { return box->visible(); }));
      EXPECT_EQ(fake->gifts().length(), gifts + 1);
    }
    if (!c.closes) {
      EXPECT_EQ(input()->input_key->text(), c.code) << "the code stays for another try";
    }
  }

  // Cancel drops what was typed.
  ASSERT_TRUE(driver.type("input_key", "XYZ"));
  // The last case was refused, so the pop-up is still open here without opening it again.
  driver.tap(*input()->btn_cancel);
  EXPECT_EQ(input(), nullptr);
  ASSERT_NO_FATAL_FAILURE(openInput());
  EXPECT_EQ(input()->input_key->text(), "");
}
