// The VIP page as a player opens it: the level in digits, the progress to the next level, one row per level
// with its cumulative charge, the way back and to the charge tab; and the two plain VIP alerts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/VipSimpleAlertUI.h"
#include "layouts/module/vip/VipItemRendererUI.h"
#include "layouts/module/vip/VipUI.h"
#include "module/alert/AlertView.h"
#include "module/main/MainWorld.h"
#include "module/news/NewsController.h"
#include "module/vip/VipController.h"
#include "module/vip/VipItemVo.h"
#include "module/vip/VipModel.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/UProgressBar.h"

namespace {

using tarvek::module::vip::VipUI;

class VipPage : public maintest::MainWorld {
protected:
  VipPage() {
    // Loaded with the start-up group in a real run; the page itself loads none.
    loadPackage(std::string(build::binaryDir) + "/assets/vip.pkg");
    server.answer(3600, testsupport::json(R"([
        {"crystalAmount": 0, "desc": "", "maxBuyPhysicalStrengthCount": 1},
        {"crystalAmount": 10, "desc": "一级", "maxBuyPhysicalStrengthCount": 2, "rewards": {"card": [{"configId": 1}], "rune": [{"configId": 2}]}},
        {"crystalAmount": 50, "desc": "二级", "maxBuyPhysicalStrengthCount": 3, "rewards": {"card": [{"configId": 2}]}},
        {"crystalAmount": 100, "desc": "三级", "maxBuyPhysicalStrengthCount": 4},
        {"crystalAmount": 500, "desc": "四级", "maxBuyPhysicalStrengthCount": 5}])"));
  }
  tarvek::VipController& vip() { return *controllers().vipController; }
  VipUI* page() { return vip().view().window().ui(); }
  /// Opens the page for a player at level with charged crystals.
  void openAt(int level, int charged) {
    server.answer(3601, rt::Value::object({{"level", level}}));
    server.answer(2011, rt::Value::object({{"rechargeCount", charged}, {"obtainedRechargeConfigIdSet", rt::Value::array()}}));
    vip().showWindow();
    ASSERT_TRUE(waitFor([&] {
      return page() && mainWindow().shownRecord()->window.get() == page() && !loader().isShowing() && server.idle();
    }));
    frame();
  }
};

}  // namespace

TEST_F(VipPage, ProgressDigitsAndRowsByLevel) {
  openMain();
  struct Case {
    const char* name;
    int level, charged;
    const char* progress;
    double bar;
    const char* describe;
    int digit1, digit2;  // -1: hidden
  };
  const Case cases[] = {
      {"level 2 with 70 charged", 2, 70, "70/160", 70.0 / 160,
       "再充值<font color='#01ffe0'>90晶钻</font>即可成为VIP3", 2, -1},
      {"level 0 shows what was charged", 0, 6, "6/10", 0.6, "再充值<font color='#01ffe0'>4晶钻</font>即可成为VIP1", 0, -1},
      {"the top level", 4, 900, "VIP等级已达上限", 1, "已经是最高级,不能升了", 4, -1},
      {"a level past the configuration: no progress", 12, 900, "", 0, "", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openAt(c.level, c.charged);
    EXPECT_EQ(page()->label_progress->text(), c.progress);
    EXPECT_DOUBLE_EQ(page()->progress_exp->value(), c.bar);
    EXPECT_EQ(page()->label_describe->text(), c.describe);
    EXPECT_EQ(page()->clip_vip_num_1->frame(), c.digit1);
    EXPECT_EQ(page()->clip_vip_num_2->visible(), c.digit2 >= 0);
    if (c.digit2 >= 0) {
      EXPECT_EQ(page()->clip_vip_num_2->frame(), c.digit2);
    }
    EXPECT_FALSE(ui().btn_back->visible()) << "the strip at the bottom leads back";
    if (c.level == 2) {
      driver.screenshot("vip_page_level_2");
      // The first row's gifts: a card and a rune head, neither locked nor named.
      EXPECT_LE(driver.get("list_vip.item_1").getBounds(driver.get("list_vip.item_1").parent()).right(),
                driver.get("list_vip.item_2").x());
      for (const char* gift : {"list_vip.item_1", "list_vip.item_2"}) {
        SCOPED_TRACE(gift);
        auto& head = driver.get(gift);
        EXPECT_TRUE(head.visible());
        EXPECT_FALSE(driver.get(std::string(gift) + ".box_lock").visible());
        EXPECT_FALSE(driver.get(std::string(gift) + ".label_name").visible());
        // Inside its row, clear of the other gift.
        const rt::Rect box = head.getBounds(head.parent());
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), 600);
        EXPECT_LE(box.bottom(), 170);
      }
    }
  }

  // One row per level from VIP 1 with the cumulative charge, then the filler.
  std::vector<int> sums;
  for (const auto& vo : tarvek::VipModel::getVipList())
    if (!vo->isLast) sums.push_back(vo->maxCharged);
  EXPECT_EQ(sums, (std::vector<int>{10, 60, 160, 660}));
  EXPECT_EQ(tarvek::VipModel::getVipList().back()->isLast, true);
  EXPECT_EQ(tarvek::VipModel::getVipList()[1]->titleDes,
            "累计充值<font color='#01ffe0'>60晶钻</font>即可享受该等级特权2");
}

TEST_F(VipPage, TheStripGoesBackTheChargeButtonOpensTheChargeTabAndAPushMovesTheCap) {
  openMain();
  openAt(1, 20);
  driver.tap(*page()->box_mouse);
  ASSERT_TRUE(waitFor([&] { return homeShown() && !loader().isShowing() && server.idle(); }));
  EXPECT_FALSE(vip().view().window().isShown());

  openAt(1, 20);
  driver.tap(*page()->btn_charge);
  ASSERT_TRUE(waitFor([&] {
    return controllers().newsController->view().page().isShown() && !loader().isShowing() && server.idle();
  }));
  EXPECT_EQ(controllers().newsController->selectedIndex(), 3);

  // The gate reads the level a -2600 push sets, at once.
  EXPECT_FALSE(vip().checkVipLevelEnableBuy("TYPE_MUSSLE", 2, 0, 0, 20));
  alerts().view().vipAlert.drop();
  server.push(-2600, rt::Value::object({{"vipLevel", 3}}));
  ASSERT_TRUE(waitFor([&] { return tarvek::VipModel::getVipLevel() == 3; }));
  EXPECT_TRUE(vip().checkVipLevelEnableBuy("TYPE_MUSSLE", 3, 0, 0, 20));
}

TEST_F(VipPage, TheTwoPlainAlerts) {
  openMain();
  server.push(-2600, rt::Value::object({{"vipLevel", 2}}));
  ASSERT_TRUE(waitFor([&] { return tarvek::VipModel::getVipLevel() == 2; }));
  auto& simple = alerts().view().vipSimpleAlert;
  EXPECT_TRUE(vip().checkVipLevelEnough(2));
  EXPECT_FALSE(simple.showing());
  EXPECT_FALSE(vip().checkVipLevelEnough(3));
  ASSERT_TRUE(simple.showing());
  EXPECT_EQ(simple().label_content->text(), "VIP等级不够");
  simple.drop();
  vip().showVipRuneOpenAlert(5);
  ASSERT_TRUE(simple.showing());
  EXPECT_EQ(simple().label_content->text(), "VIP5即可立即解锁该锦囊位");
}
