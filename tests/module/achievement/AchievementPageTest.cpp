// The achievements page as the player opens it from the settings hub: the rows with their progress, reached
// first, the count reached, the pending notices released, and a failed progress reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/AchievementData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/achievement/AchievementItemRendererUI.h"
#include "layouts/module/achievement/AchievementUI.h"
#include "layouts/module/setting/SettingUI.h"
#include "layouts/module/alert/AchievementAlertUI.h"
#include "module/achievement/AchievementController.h"
#include "module/alert/AlertView.h"
#include "orvel/core/implement/ResponseContent.h"
#include "module/main/MainWorld.h"
#include "module/setting/SettingController.h"
#include "support/Screens.h"
#include "ulvar/core/components/Clip.h"

namespace {

using tarvek::AchievementVo;
using tarvek::module::achievement::AchievementItemRendererUI;
using tarvek::module::achievement::AchievementUI;

class Achievements : public maintest::MainWorld {
protected:
  // The progress as given, one record past its target (12 friends of 10) among them.
  Achievements() { server.answer(3201, testsupport::loadJsonFixture("3201.json")); }
  tarvek::AchievementController& page() { return *controllers().achievementController; }
  AchievementUI* window() { return page().page().ui(); }
  bool idle() { return !loader().isShowing() && server.idle(); }
  bool shown() {
    return window() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == window() && idle();
  }
  /// Opens the page from the settings hub's achievements item.
  void openFromHub() {
    controllers().settingController->showWindow();
    ASSERT_TRUE(waitFor([&] { return controllers().settingController->view().page().ui() && idle(); }));
    driver.frame(3);
    auto& hub = *controllers().settingController->view().page().ui();
    bool tapped = false;
    for (const auto& item : hub.list_buttons->items())
      if (item->parent() && item->data.toInt32() == 2) tapped = driver.tap(*item);
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    driver.frame(3);
  }
  /// The rows drawn, top first.
  std::vector<AchievementItemRendererUI*> rows() {
    std::vector<AchievementItemRendererUI*> out;
    for (const auto& r : window()->list_achievements->items())
      if (r->parent() && r->visible()) out.push_back(dynamic_cast<AchievementItemRendererUI*>(r.get()));
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return out;
  }
  std::vector<int> order() {
    std::vector<int> out;
    for (const auto& vo : page().model().getList()) out.push_back(vo->configId);
    return out;
  }
};

}  // namespace

TEST_F(Achievements, ReachedRowsComeFirstByConfigIdWithTheirProgressAndTheCount) {
  openMain();
  openFromHub();
  EXPECT_EQ(window()->label_count->text(), "3/10");
  EXPECT_EQ(order(), (std::vector<int>{1, 5, 7, 2, 3, 4, 6, 8, 9, 10}));
  struct Case {
    int configId;
    const char* numText;
    bool shown;
    bool enable;
  };
  const Case cases[] = {
      {9, "0/10", true, false},   // no record
      {3, "", false, false},      // no record, no target, no progress shown
      {6, "3/10", true, false},   // on its way
      {5, "12/10", true, true},   // past the target, as it comes
      {10, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configId);
    for (const auto& vo : page().model().getList()) {
      if (vo->configId != c.configId) continue;
      EXPECT_EQ(vo->numText, c.numText);
      EXPECT_EQ(vo->isShowProgress, c.shown);
      EXPECT_EQ(vo->enable, c.enable);
    }
  }
  // The rows as drawn: the first reached, highlighted, with its progress; four in view.
  auto drawn = rows();
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0]->label_name->text(), "初出茅庐");
  EXPECT_EQ(drawn[0]->label_count->text(), "1/1");
  EXPECT_TRUE(drawn[0]->label_count->visible());
  EXPECT_EQ(drawn[0]->clip_back->frame(), 1);
  EXPECT_EQ(drawn[1]->label_name->text(), "广结善缘");
  EXPECT_EQ(drawn[3]->label_name->text(), "百战百胜");
  EXPECT_EQ(drawn[3]->clip_back->frame(), 0);
  // Each row's icon from the path its configuration names.
  for (auto* row : drawn) {
    ASSERT_TRUE(row->item_head->image_head->bitmapData()) << row->label_name->text();
    EXPECT_EQ(row->item_head->image_head->bitmapData()->width(), 96);
  }
  driver.screenshot("achievements");
}

TEST_F(Achievements, OpeningReleasesThePendingNoticesAndAFailedReplyStillOpens) {
  openMain();
  // Two achievements reached while away: the page shows the newest notice as it opens.
  rt::Value push = testsupport::json(R"({"noticeBigType": 2, "achievementConfigIdSet": [7, 5]})");
  alerts().showAchievementAlert(rt::Value(std::make_shared<orvel::ResponseContent>(-3101, 0, push)), rt::Value());
  ASSERT_EQ(alerts().pendingAchievements(), 2u);
  page().showWindow();
  ASSERT_TRUE(waitFor([&] { return shown(); }));
  EXPECT_EQ(alerts().pendingAchievements(), 1u);
  EXPECT_TRUE(alerts().view().achievementAlert.showing());

  // A failed progress reply: the page still opens, from the records received before.
  mainWindow().goToTop();
  ASSERT_TRUE(waitFor([&] { return homeShown() && idle(); }));
  server.fail(3201, 7, 1);
  page().showWindow();
  ASSERT_TRUE(waitFor([&] { return shown(); }));
  EXPECT_EQ(window()->label_count->text(), "3/10");
  EXPECT_EQ(order().front(), 1);

  // No configuration at all: an empty list, and the header of before stays.
  world->data()->getSubData<tarvek::AchievementData>()->configInfo = rt::Value::array();
  EXPECT_TRUE(page().model().getList().empty());
  EXPECT_EQ(page().model().getTotalNumText(), "3/10");
}
