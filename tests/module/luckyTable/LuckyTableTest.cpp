// The lucky wheel as the player meets it: the cells and button of the next spin, the VIP gate at the cap,
// the three-second spin onto the cell landed on, its rewards and the counters asked for after every spin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LuckyTableData.h"
#include "layouts/module/alert/VipAlertUI.h"
#include "layouts/module/luckyTable/LuckyTableUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/store/StoreBuyFrameUI.h"
#include "layouts/module/vip/VipUI.h"
#include "module/alert/AlertView.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoView.h"
#include "module/luckyTable/LuckyTableController.h"
#include "module/main/MainWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/store/StoreController.h"
#include "module/vip/VipController.h"
#include "support/Screens.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/UMenuButton.h"

namespace {

using tarvek::module::luckyTable::LuckyTableUI;
using tarvek::module::publicComponents::HeadItemRendererUI;

class Wheel : public maintest::MainWorld {
protected:
  Wheel() {
    // Five spins a day at every VIP level.
    server.answer(3600, testsupport::json(R"([
        {"level": 0, "maxTurnTableCount": 5, "maxBuyPhysicalStrengthCount": 2},
        {"level": 1, "maxTurnTableCount": 5, "maxBuyPhysicalStrengthCount": 5},
        {"level": 2, "maxTurnTableCount": 5, "maxBuyPhysicalStrengthCount": 8}])"));
  }
  tarvek::LuckyTableController& wheel() { return *controllers().luckyTableController; }
  LuckyTableUI* window() { return wheel().view().window().ui(); }
  bool idle() { return !loader().isShowing() && server.idle(); }
  void open() {
    wheel().showWindow();
    ASSERT_TRUE(waitFor([&] { return window() && window()->stage() && idle(); }));
    driver.frame();
  }
  HeadItemRendererUI* cell(int place) {
    HeadItemRendererUI* cells[] = {window()->item_1, window()->item_2, window()->item_3,
                                   window()->item_4, window()->item_5, window()->item_6};
    return cells[place - 1];
  }
  /// The place (1 to 6) the highlight stands on.
  int highlighted() {
    for (int p = 1; p <= 6; ++p)
      if (cell(p)->x() == window()->box_border->x() && cell(p)->y() == window()->box_border->y()) return p;
    return 0;
  }
  /// Taps through the reward pop-up (and the reveal of its strong cards) until it has closed.
  void closeRewards() {
    auto* store = controllers().storeController;
    auto& popUp = controllers().rewardsController->view();
    for (int i = 0; i < 50 && (popUp.running() || store->view().frame().ui()); ++i) {
      if (auto* frame = store->view().frame().ui()) {
        ASSERT_TRUE(waitFor([&] { return store->revealTapsOn(); }));
        driver.tap(*frame);
      } else {
        driver.tapAt(320, 800);
      }
      driver.advance(500);
    }
    ASSERT_TRUE(waitFor([&] { return idle(); }));
  }
};

}  // namespace

TEST_F(Wheel, ItShowsTheCellsOfTheNextSpinAndTheButtonOfTheFreeOnes) {
  openMain();
  struct Case {
    int today;
    int frame;               // two free spins a day, then paid ones
    const char* firstCell;   // the caption of item_1
    const char* secondCell;  // and of item_2, with its count
    const char* secondNum;
  };
  const Case cases[] = {
      {0, 1, "金币", "关羽", "x 1"},
      {1, 1, "金币", "孙权", "x 1"},
      {2, 2, "金币", "曹操", "x 1"},
      // Entries for counts 1 to 3 only: every later spin shows those of 3.
      {3, 2, "金币", "曹操", "x 1"},
      {9, 2, "金币", "曹操", "x 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    fake->wheelState().set("todayTurnCount", c.today);
    open();
    EXPECT_EQ(window()->btn_center->skinUpClipFrame(), c.frame);
    EXPECT_FALSE(window()->btn_center->disabled());
    EXPECT_EQ(cell(1)->label_table_name->text(), c.firstCell);
    EXPECT_EQ(cell(2)->label_table_name->text(), c.secondCell);
    EXPECT_EQ(cell(2)->label_num->text(), c.secondNum);
    EXPECT_TRUE(cell(6)->label_num->visible());
    EXPECT_EQ(window()->label_1->text(), "每月累计抽奖次数到达50次必得1张五星卡");
    EXPECT_EQ(window()->label_2->text(), "本月已累计次数:12/50");
    if (c.today == 0) driver.screenshot("lucky_table");
    driver.tap(*window()->btn_close);
    EXPECT_EQ(window(), nullptr);
  }
  // A card's cell opens the card's detail, a currency's does nothing.
  fake->wheelState().set("todayTurnCount", 0);
  open();
  driver.tap(*cell(1));
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(controllers().cardInfoController->view().window().ui(), nullptr);
  driver.tap(*cell(2));
  ASSERT_TRUE(waitFor([&] { return controllers().cardInfoController->view().window().ui() && idle(); }));
  controllers().cardInfoController->view().window().hide();
  driver.tap(*window()->btn_close);

  // No counters received: the wheel reads 0 and shows the first spin's cells.
  server.fail(3401, 7, 1);
  world->data()->getSubData<tarvek::LuckyTableData>()->getInfo = rt::Value();
  open();
  EXPECT_EQ(window()->label_2->text(), "本月已累计次数:0/50");
  EXPECT_EQ(cell(2)->label_table_name->text(), "关羽");
}

TEST_F(Wheel, ASpinLandsOnItsCellAfterThreeSecondsAndItsRewardsComeAccumulationFirst) {
  openMain();
  // The spin that makes the month's fiftieth: it brings the five-star card too.
  fake->wheelState().set("accumulateTurnCount", 49);
  fake->wheelCells().push_back(4);
  open();
  const size_t before = server.requests().size();
  driver.tap(*window()->btn_center);
  ASSERT_TRUE(waitFor([&] { return wheel().view().isRunning(); }));
  // While it runs, neither the spin nor the close button does anything.
  driver.tap(*window()->btn_center);
  driver.tap(*window()->btn_close);
  EXPECT_NE(window(), nullptr);
  driver.advance(1000);
  driver.screenshot("lucky_table_spinning");
  driver.advance(1800);
  EXPECT_TRUE(wheel().view().isRunning()) << "not before three seconds";
  ASSERT_TRUE(waitFor([&] { return !wheel().view().isRunning(); }));
  EXPECT_EQ(wheel().view().index(), 94);
  EXPECT_EQ(highlighted(), 5);
  EXPECT_TRUE(window()->frame_border->isPlaying());
  EXPECT_EQ(codesFrom(before), (std::vector<int>{3402}));

  // The accumulation's card first, then the cell's crystals; the counters once the pop-up has closed.
  const auto& rewards = wheel().rewards();
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0]->name, "刘备");
  EXPECT_EQ(rewards[1]->name, "30晶钻");
  driver.frame(2);
  EXPECT_TRUE(controllers().rewardsController->view().running());
  closeRewards();
  EXPECT_EQ(codesFrom(before), (std::vector<int>{3402, 3401}));
  EXPECT_EQ(window()->label_2->text(), "本月已累计次数:50/50");
  EXPECT_EQ(cell(2)->label_table_name->text(), "曹操") << "the third spin's cells";
  driver.tap(*window()->btn_close);
  EXPECT_EQ(window(), nullptr);
}

TEST_F(Wheel, ASpinWithoutRewardsAsksForTheCountersAtOnceAndAGapEndsOnTheSameCell) {
  openMain();
  server.answer(3402, testsupport::json(R"({"cellIndex": 3, "rewards": {}})"));
  open();
  const size_t before = server.requests().size();
  driver.tap(*window()->btn_center);
  ASSERT_TRUE(waitFor([&] { return wheel().view().isRunning(); }));
  driver.advance(500);
  // Into the background mid-spin: the tween ends on its cell at the first frame back.
  loop.setFrameRate(0.01);
  loop.advance(20000);
  loop.setFrameRate(30);
  driver.frame();
  EXPECT_FALSE(wheel().view().isRunning());
  EXPECT_EQ(highlighted(), 4);
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_FALSE(controllers().rewardsController->view().running());
  EXPECT_EQ(codesFrom(before), (std::vector<int>{3402, 3401}));
}

TEST_F(Wheel, AtTheCapTheVipAlertShowsAndItsButtonClosesTheWheelThenOpensTheVipPage) {
  openMain();
  fake->wheelState().set("todayTurnCount", 5);
  open();
  const size_t before = server.requests().size();
  driver.tap(*window()->btn_center);
  driver.frame();
  auto& dialog = alerts().view().vipAlert;
  ASSERT_TRUE(dialog.showing());
  EXPECT_EQ(dialog().label_count->text(), "0");
  EXPECT_EQ(dialog().label_max_count->text(), "/5");
  EXPECT_EQ(dialog().label_cost->text(), "50");
  EXPECT_EQ(dialog().clip_title->frame(), 0);
  driver.screenshot("lucky_table_vip_limit");
  EXPECT_TRUE(codesFrom(before).empty()) << "nothing is sent";
  driver.tap(*dialog().btn_check_vip);
  EXPECT_EQ(window(), nullptr) << "the wheel closes first";
  ASSERT_TRUE(waitFor([&] { return controllers().vipController->view().window().ui() && idle(); }));
}
