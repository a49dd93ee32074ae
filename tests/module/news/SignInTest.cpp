// The monthly sign-in as a player meets it: the tab's rows and final card, signing on the first opening of
// the day, the calendar with its amounts and its stamp on the virtual clock, and the home page's opening of
// the window once a server day even when signing keeps failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsSignItemRendererUI.h"
#include "layouts/module/news/NewsSignRewardsItemRendererUI.h"
#include "layouts/module/news/NewsSignRewardsUI.h"
#include "layouts/module/news/NewsSignUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/menu/MenuController.h"
#include "module/news/NewsModel.h"
#include "module/news/NewsWorld.h"
#include "support/Screens.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/managers/TimerManager.h"

namespace {

using tarvek::module::news::NewsSignItemRendererUI;
using tarvek::module::news::NewsSignRewardsItemRendererUI;
using tarvek::module::news::NewsSignRewardsUI;

constexpr int kMonthEnd = 1738367999;  // 2025-01-31 23:59:59 UTC
constexpr int kStampDelay = 200;

class SignIn : public newstest::NewsWorld {
protected:
  NewsSignRewardsUI* calendar() { return news().view().sign().ui(); }
  std::vector<NewsSignItemRendererUI*> signRows() {
    return rowsOf<NewsSignItemRendererUI>(*window()->item_sign->list_signs);
  }
  std::vector<NewsSignRewardsItemRendererUI*> cells() {
    return calendar() ? rowsOf<NewsSignRewardsItemRendererUI>(*calendar()->list_rewards)
                      : std::vector<NewsSignRewardsItemRendererUI*>{};
  }
  std::vector<int> signCodesFrom(size_t from) {
    std::vector<int> out;
    for (int c : codesFrom(from))
      if (c == 2101 || c == 2102) out.push_back(c);
    return out;
  }
  /// The server's clock set to `time` by a fresh 30 reply.
  void serverTimeIs(int time) {
    server.push(30, rt::Value(time));
    ASSERT_TRUE(waitFor([&] { return clock().time() == time; }));
  }
  /// Today not signed on the server, with `days` signed before.
  void notSigned(int days) {
    fake->signState() = rt::Value::object({{"days", days}, {"todaySignFlag", false}});
  }
  /// Goes home and waits for the home page, or the calendar it opened by itself; true for the calendar.
  bool homeOpensCalendar() {
    mainWindow().goToTop();
    EXPECT_TRUE(waitFor([&] { return !loader().isShowing() && server.idle() && (calendar() || homeShown()); }));
    loop.runUntil([] { return false; }, 100);
    return calendar() != nullptr;
  }
  void closeCalendar() {
    ASSERT_NE(calendar(), nullptr);
    driver.tap(*calendar());
    EXPECT_EQ(calendar(), nullptr);
  }
  /// The cells whose signed mark shows.
  std::vector<int> marked() {
    std::vector<int> out;
    auto all = cells();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i]->image_sign->visible()) out.push_back(static_cast<int>(i));
    return out;
  }
};

}  // namespace

TEST_F(SignIn, TheTabRowsDigestEachRewardAndTheFinalCardShowsOnlyForACardOrRune) {
  openMain();
  struct Row {
    const char* days;
    const char* describe;
    bool picture;  // the head's picture, else the currency icon
  };
  struct Case {
    const char* name;
    const char* rewardsList;
    std::vector<Row> rows;
    const char* finalCard;  // null: none shown
  };
  const Case cases[] = {
      {"card", R"([{"rewards": {"card": [{"configId": 7, "min": 1}]}}])", {{"签到1天", "卡牌 黄巾力士", true}}, "黄巾力士"},
      {"currency", R"([{"rewards": {"currency": [{"configId": 1, "min": 10000}]}}])", {{"签到1天", "金币X10000", false}},
       nullptr},
      {"rune", R"([{"rewards": {"rune": [{"configId": 3, "min": 1}]}}])", {{"签到1天", "锦囊 风符", true}}, "风符"},
      {"card + currency: the card's head, the currency's name",
       R"([{"rewards": {"card": [{"configId": 2, "min": 1}], "currency": [{"configId": 1, "min": 5000}]}}])",
       {{"签到1天", "金币 关羽", true}}, "关羽"},
      {"card + rune: the rune", R"([{"rewards": {"card": [{"configId": 5, "min": 1}], "rune": [{"configId": 1, "min": 1}]}}])",
       {{"签到1天", "锦囊 火符", true}}, "火符"},
      {"a day without rewards keeps the later day numbers",
       R"([{"rewards": {"currency": [{"configId": 2, "min": 20}]}}, {"day": 2}, {"rewards": {"card": [{"configId": 7, "min": 1}]}}])",
       {{"签到1天", "晶钻X20", false}, {"签到3天", "卡牌 黄巾力士", true}}, "黄巾力士"},
      {"a currency last day shows no final card",
       R"([{"rewards": {"card": [{"configId": 7, "min": 1}]}}, {"rewards": {"currency": [{"configId": 2, "min": 20}]}}])",
       {{"签到1天", "卡牌 黄巾力士", true}, {"签到2天", "晶钻X20", false}}, nullptr},
      {"a list that is no list and elements lacking a field are skipped",
       R"([{"rewards": {"card": 7, "currency": [{"configId": 1}], "rune": [{"min": 1}, {"configId": 2, "min": 1}]}}])",
       {{"签到1天", "锦囊 冰符", true}}, "冰符"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home();
    store().configInfo = testsupport::json(std::string(R"({"rewardsList": )") + c.rewardsList + "}");
    open(&tarvek::NewsController::showActivityWindow);
    driver.tap(*window()->btn_sign);
    driver.frame(3);
    auto rows = signRows();
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->label_sign_days->text(), c.rows[i].days);
      EXPECT_EQ(rows[i]->label_describe->text(), c.rows[i].describe);
      EXPECT_EQ(rows[i]->item_head->image_head->visible(), c.rows[i].picture);
      EXPECT_EQ(rows[i]->item_head->clip_coins->visible(), !c.rows[i].picture);
    }
    auto* card = window()->item_sign->item_card;
    EXPECT_EQ(card->visible(), c.finalCard != nullptr);
    if (c.finalCard) {
      EXPECT_EQ(card->label_name->text(), c.finalCard);
    }
  }
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("is not a list; skipped") != std::string::npos; }),
            lines.end());

  // The final card opens the detail of its card or rune.
  auto& cards = *controllers().cardInfoController;
  ASSERT_TRUE(driver.tap(*window()->item_sign->item_card));
  ASSERT_TRUE(waitFor([&] { return cards.popHolder() != nullptr && !loader().isShowing() && server.idle(); }));
  EXPECT_NE(cards.view().runeWindow().ui(), nullptr) << "the last case's rune";
}

TEST_F(SignIn, TheCalendarWritesAmountsInUnitsOfTenThousandAndTheTabRowInFull) {
  const std::pair<int, const char*> amounts[] = {{9999, "x9999"}, {10000, "x1w"}, {15000, "x1.5w"}, {20000, "x2w"},
                                                 {12345, "x1.2345w"}, {0, "x0"}};
  for (auto [value, text] : amounts) EXPECT_EQ(tarvek::NewsModel::calendarAmount(value), text) << value;

  // The fixture's month: 10000 gold on day 1, 15000 on day 5, a card with gold on day 6, 20000 pills on day 7.
  openMain();
  open(&tarvek::NewsController::showSignWindow);
  ASSERT_NE(calendar(), nullptr) << "signed today: the calendar at once";
  frame();
  auto all = cells();
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all[0]->label_num->text(), "x1w");
  EXPECT_EQ(all[4]->label_num->text(), "x1.5w");
  EXPECT_EQ(all[6]->label_num->text(), "x2w");
  EXPECT_EQ(all[5]->label_num->text(), "") << "a card with a currency shows no amount";
  EXPECT_TRUE(all[5]->item_head->visible());
  EXPECT_FALSE(all[5]->clip_coins->visible());
  EXPECT_TRUE(all[0]->clip_coins->visible());
  EXPECT_FALSE(all[0]->item_head->visible());
  closeCalendar();
  EXPECT_EQ(signRows()[0]->label_describe->text(), "金币X10000");
  driver.screenshot("news_sign_tab");
}

TEST_F(SignIn, TheFirstOpeningOfTheDaySignsAndStampsTheNewDayAndTheSameDayOnlyShowsTheCalendar) {
  openMain();
  serverTimeIs(kMonthEnd);
  notSigned(4);
  const size_t before = server.requests().size();
  const int gold = std::stoi(mainWindow().window()->item_2->label_value->text());
  // The home page opens the sign-in tab by itself.
  mainWindow().goToTop();
  ASSERT_TRUE(waitFor([&] { return calendar() != nullptr; }));
  EXPECT_EQ(signCodesFrom(before), (std::vector<int>{2101, 2102, 2101})) << "the home page's 2101, then the sign-in";
  EXPECT_EQ(calendar()->label_month->text(), "1") << "the UTC month";

  // Day 5 is the new one: its mark shows until the stamp starts at 200 ms, and again after the last frame.
  EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3, 4}));
  loop.advance(kStampDelay - 1);
  EXPECT_TRUE(cells()[4]->image_sign->visible());
  EXPECT_FALSE(calendar()->frame_sign->visible());
  loop.advance(1);
  EXPECT_FALSE(cells()[4]->image_sign->visible());
  EXPECT_TRUE(calendar()->frame_sign->visible());
  EXPECT_TRUE(calendar()->frame_sign->isPlaying());
  EXPECT_EQ(calendar()->frame_sign->x(), calendar()->list_rewards->x() - 3 + cells()[4]->x());
  driver.screenshot("news_sign_calendar_mid_stamp");
  const int frames = calendar()->frame_sign->totalFrame();
  ASSERT_GT(frames, 1);
  // The frames step on the kit's frame clock, so the end is known to within a frame.
  loop.advance(100 * (frames - 1) - 70);
  EXPECT_FALSE(cells()[4]->image_sign->visible()) << "still stamping";
  loop.advance(170);
  EXPECT_TRUE(cells()[4]->image_sign->visible());
  EXPECT_FALSE(calendar()->frame_sign->visible());
  // Day 5's 15000 gold coins have reached the header.
  EXPECT_EQ(mainWindow().window()->item_2->label_value->text(), std::to_string(gold + 15000));
  closeCalendar();

  // The sign button later the same day: no request, the calendar again, the last signed day stamped again.
  home();
  const size_t again = server.requests().size();
  driver.tap(*controllers().menuController->window()->btn_sign);
  ASSERT_TRUE(waitFor([&] { return calendar() != nullptr && !loader().isShowing() && server.idle(); }));
  EXPECT_TRUE(signCodesFrom(again).empty());
  frame();
  loop.advance(kStampDelay);
  EXPECT_FALSE(cells()[4]->image_sign->visible());
  EXPECT_TRUE(calendar()->frame_sign->visible());
}

TEST_F(SignIn, NoDaySignedStampsTheFirstCellAndAClosedCalendarLeavesNothingRunning) {
  openMain();
  store().getInfo = testsupport::json(R"({"days": 0, "todaySignFlag": true})");
  const int timers = ulvar::App::timer().count();
  open(&tarvek::NewsController::showSignWindow);
  ASSERT_NE(calendar(), nullptr);
  frame();
  EXPECT_TRUE(marked().empty());
  loop.advance(kStampDelay);
  EXPECT_TRUE(calendar()->frame_sign->visible());
  loop.advance(100 * calendar()->frame_sign->totalFrame());
  EXPECT_EQ(marked(), std::vector<int>{0});

  // Closed before the stamp, and closed mid-stamp: nothing of the dropped calendar runs on.
  for (int closeAt : {100, 300}) {
    SCOPED_TRACE(closeAt);
    home();
    open(&tarvek::NewsController::showSignWindow);
    ASSERT_NE(calendar(), nullptr);
    loop.advance(closeAt);
    closeCalendar();
    loop.advance(2000);
    EXPECT_EQ(calendar(), nullptr);
  }
  home();
  EXPECT_LE(ulvar::App::timer().count(), timers);
}

TEST_F(SignIn, WithSigningAlwaysFailingTheHomePageOpensTheWindowOnceAServerDay) {
  openMain();
  serverTimeIs(kMonthEnd - 60);
  notSigned(4);
  server.fail(2102, 1);
  auto signs = [&] { return server.requestsOf(2102).size(); };

  ASSERT_TRUE(homeOpensCalendar()) << "first return home today";
  EXPECT_EQ(signs(), 1u);
  closeCalendar();
  EXPECT_FALSE(homeOpensCalendar()) << "the same server day";
  EXPECT_EQ(signs(), 1u);

  loop.advance(61000);  // past UTC midnight
  ASSERT_TRUE(homeOpensCalendar()) << "the next server day";
  EXPECT_EQ(signs(), 2u);
  closeCalendar();
  EXPECT_FALSE(homeOpensCalendar());

  // A day in the background, at 0.01 fps.
  stage->setActive(false);
  loop.setFrameRate(0.01);
  loop.advance(86400 * 1000);
  stage->setActive(true);
  loop.setFrameRate(30);
  ASSERT_TRUE(homeOpensCalendar()) << "the day after the gap";
  EXPECT_EQ(signs(), 3u);
}
