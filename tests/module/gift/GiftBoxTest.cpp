// The gift box as a player meets it: the chest follows the server's push, a tap opens the page of every waiting
// reward from the world's 2800, and collecting all sends 2801, says so and goes back home.
#include <gtest/gtest.h>

#include <algorithm>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/gift/RewardsItemRendererUI.h"
#include "layouts/module/gift/RewardsUI.h"
#include "module/gift/GiftBox.h"
#include "module/gift/GiftBoxModel.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "ulvar/core/components/Box.h"

using rt::Value;

namespace {

// Fixture that runs a real gift box inside the main world. A -2802 push goes through the command's
// observer to giftHandler, which decides whether the chest shows. open() asks for the page and
// rows() reads back what it displays. Tests then tap the page's own button and check requests,
// alert and page stack.
class GiftScreen : public maintest::MainWorld {
protected:
  GiftScreen() {
    openMain();
    // Hidden at the start, so a visible chest later can only come from the box reacting to a push.
    chest->setVisible(false);
    home->addChild(chest);
    gifts = std::make_unique<tarvek::GiftBox>(world->command(), world->data(), &controllers());
    gifts->setButton(chest.get());
    world->command()->addObserver(-2802, rt::Handler(gifts.get(), &tarvek::GiftBox::giftHandler));
    showHome();
  }
  /// A stand-in for the home page at the bottom of the page stack.
  void showHome() { mainWindow().addPageWindow(home, "MAIN", rt::Handler(this, &GiftScreen::showHome)); }
  // The body runs before the members are destroyed, so gifts is still alive while its handler is
  // removed. The id and handler must match those given to addObserver.
  ~GiftScreen() override {
    world->command()->removeObserver(-2802, rt::Handler(gifts.get(), &tarvek::GiftBox::giftHandler));
  }
  /// Opens the page and waits for it.
  void open() {
    gifts->open();
    // The wait ends on a page, or on an idle server with no loader, so a failed list returns
    // instead of timing out. Callers must therefore check page() themselves. A failed assertion
    // here leaves only open(), not the calling test.
    ASSERT_TRUE(waitFor([&] { return gifts->page() != nullptr || (server.idle() && !loader().isShowing()); }));
    driver.frame(4);
  }
  // Needs an open page. Renderers that are hidden or carry no data are skipped, and sorting by y
  // gives the order from top to bottom, whatever order the list holds them in.
  std::vector<std::string> rows() {
    std::vector<std::pair<double, std::string>> shown;
    for (auto& item : gifts->page()->list_rewards->items()) {
      auto* row = dynamic_cast<tarvek::module::gift::RewardsItemRendererUI*>(item.get());
      if (row && row->visible() && !row->data.isUndefined() && !row->data.isNull())
        shown.push_back({row->y(), row->label_title->text() + " | " + row->label_content->text()});
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> out;
    for (auto& [y, text] : shown) out.push_back(text);
    return out;
  }

  ulvar::ComponentPtr home = ulvar::make<ulvar::Box>();
  ulvar::ComponentPtr chest = ulvar::make<ulvar::Box>();
  // Declared last so that it is destroyed first, while the chest it was given as a raw pointer
  // still exists.
  std::unique_ptr<tarvek::GiftBox> gifts;
};

}  // namespace

TEST(GiftBoxModel, TextsOfKindsDatesAndDays) {
  EXPECT_EQ(tarvek::GiftBoxModel::getRewardType(1), "竞技场奖励");
  EXPECT_EQ(tarvek::GiftBoxModel::getRewardType(13), "激活码奖励");
  EXPECT_EQ(tarvek::GiftBoxModel::getRewardType(14), "");
  EXPECT_EQ(tarvek::GiftBoxModel::getRewardType(0), "");
  // The day comes before the month, and the input is in seconds.
  EXPECT_EQ(tarvek::GiftBoxModel::getLoginDate(1709596800), "05/03登录");  // 2024-03-05 UTC
  EXPECT_EQ(tarvek::GiftBoxModel::shortest(7), "7");
  EXPECT_EQ(tarvek::GiftBoxModel::shortest(1.5), "1.5");
}

TEST_F(GiftScreen, ThePushShowsTheChestAndThePageListsEveryRowNewestFirst) {
  server.push(-2802, testsupport::json(R"({"showFlag": true})"));
  ASSERT_TRUE(waitFor([&] { return gifts->buttonShown(); }));
  EXPECT_TRUE(chest->visible());

  open();
  ASSERT_NE(gifts->page(), nullptr);
  auto shown = rows();
  // Guards front() and back() below, which are undefined on an empty vector.
  ASSERT_GE(shown.size(), 3u);
  // 3 April sign-in first, then 13 March (a kind outside the table ends with its space), then 5 March.
  EXPECT_EQ(shown.front().rfind("03/04登录 签到奖励 | ", 0), 0u) << shown.front();
  EXPECT_EQ(shown.back().rfind("05/03登录 竞技场奖励 | ", 0), 0u) << shown.back();
  // rfind with position 0 can match only at the start, so these are prefix tests and the reward
  // text after the bar stays unchecked.
  bool unknownKind = std::any_of(shown.begin(), shown.end(), [](const std::string& r) {
    return r.rfind("13/03登录  | ", 0) == 0;
  });
  EXPECT_TRUE(unknownKind);
  EXPECT_EQ(gifts->page()->label_describe->text(),
            "最多保留10个奖励 奖励最多保留1天 " + std::to_string(shown.size()) + "/10");
  driver.screenshot("gift_box_page_from_the_world");

  // Collect all: 2801, the alert, back home, the chest gone.
  size_t before = server.requestsOf(2801).size();
  ASSERT_TRUE(driver.tap(*gifts->page()->btn_get));
  ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
  driver.frame(2);
  // Compared with the count taken before the tap, so exactly one request belongs to it.
  EXPECT_EQ(server.requestsOf(2801).size(), before + 1);
  EXPECT_EQ(driver.text("text_content"), "奖励领取成功!");
  EXPECT_EQ(gifts->page(), nullptr);
  EXPECT_FALSE(chest->visible());
  EXPECT_TRUE(home->parent());
  driver.screenshot("gift_box_collected_alert");
}

TEST_F(GiftScreen, AFailedListOpensNothingAndAFailedCollectKeepsThePage) {
  server.fail(2800, 1000, 1);
  open();
  EXPECT_EQ(gifts->page(), nullptr);

  // An empty list is still a successful answer: the page opens and counts 0/10.
  server.answer(2800, testsupport::json("[]"));
  open();
  ASSERT_NE(gifts->page(), nullptr);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(gifts->page()->label_describe->text(), "最多保留10个奖励 奖励最多保留1天 0/10");

  server.fail(2801, 1000, 1);
  ASSERT_TRUE(driver.tap(*gifts->page()->btn_get));
  // Both halves are needed: before the request goes out the loader may not be showing yet, and
  // that alone would end the wait too early.
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(2801).empty() && !loader().isShowing(); }));
  driver.frame(3);
  EXPECT_NE(gifts->page(), nullptr);
}

TEST_F(GiftScreen, AGiftWithoutATimeIsDatedTimeZeroAndListedLast) {
  server.answer(2800, testsupport::json(R"([
      {"giftType": 1, "rewards": {"consumes": [{"term": 1, "amount": 10}]}},
      {"time": 1709596800, "giftType": 1, "rewards": {"consumes": [{"term": 1, "amount": 20}]}},
      {"time": null, "giftType": 9, "rewards": {"consumes": [{"term": 1, "amount": 30}]}}])"));
  open();
  ASSERT_NE(gifts->page(), nullptr);
  auto shown = rows();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].rfind("05/03登录 竞技场奖励 | ", 0), 0u) << shown[0];
  // The missing and the null time both read as zero, 1 January. Their kinds, 1 and 9, tell them
  // apart and show that equal times keep the server's order.
  EXPECT_EQ(shown[1].rfind("01/01登录 竞技场奖励 | ", 0), 0u) << shown[1];
  EXPECT_EQ(shown[2].rfind("01/01登录 签到奖励 | ", 0), 0u) << shown[2];
}
